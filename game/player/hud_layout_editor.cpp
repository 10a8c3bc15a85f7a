#include "game/player/hud_layout_editor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/player/hud_layout.h"
#include "game/player/player_controls.h"

namespace game {

void HudLayoutEditor::Describe(engine::Schema<HudLayoutEditor>& s) {
    s.Field("selectedText", &HudLayoutEditor::selectedText)
        .Method("ResetLayout", &HudLayoutEditor::ResetLayout)
        .Method("Done", &HudLayoutEditor::Done);
}

void HudLayoutEditor::Open() {
    const std::string& now = engine::SceneManager::ActiveSceneName();
    if (now != kSceneName) returnScene_ = now;
    engine::SceneManager::LoadScene(kSceneName);
}

void HudLayoutEditor::Start() {
    editing_ = PlayerSettings::Current();
    // The controls stay on show and the mouse free while they are being laid out.
    if (auto* c = gameObject().engine().GetSystem<PlayerControls>()) c->SetSuspended(true);
    if (HudLayout* h = Layout()) {
        h->SetControlsHidden(false);
        h->Apply(editing_);
    }
    Show();
}

void HudLayoutEditor::OnDestroy() {
    if (auto* c = gameObject().engine().GetSystem<PlayerControls>()) c->SetSuspended(false);
}

HudLayout* HudLayoutEditor::Layout() {
    if (!layout_) layout_ = HudLayout::Find(gameObject().engine());
    return layout_.get();
}

engine::Vector2 HudLayoutEditor::PointerPosition() const {
    for (const engine::Touch& t : engine::Input::touches())
        if (t.fingerId == pointerId_) return t.position;
    return engine::Input::mousePosition();
}

void HudLayoutEditor::OnPointerDown(const engine::PointerEvent& e) {
    if (!control_.empty()) return;  // one control in hand at a time
    HudLayout* h = Layout();
    if (!h) return;
    // The last control in the list is drawn last, on top: it is the one under the finger.
    const auto& names = PlayerSettings::HudControls();
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        const engine::RectTransform* r = h->Control(*it);
        if (!r || !r->gameObject().activeInHierarchy() || !r->screenRect.Contains(e.position)) continue;
        control_ = *it;
        pointerId_ = e.pointerId;
        last_ = e.position;
        // The band along the outer edge resizes; the inside moves.
        const engine::Rect& rc = r->screenRect;
        const engine::Vector2 half{rc.width * 0.5f, rc.height * 0.5f};
        const engine::Vector2 off = e.position - rc.center();
        resizing_ = std::abs(off.x) > half.x * (1 - 2 * kCornerBand) &&
                    std::abs(off.y) > half.y * (1 - 2 * kCornerBand);
        grabDistance_ = std::max(1.f, glm::length(off));
        grabScale_ = editing_.hudLayout.count(control_) ? editing_.hudLayout[control_].scale : 1.f;
        break;
    }
    Show();
}

void HudLayoutEditor::OnPointerUp(const engine::PointerEvent& e) {
    if (e.pointerId != pointerId_) return;
    control_.clear();
    Show();
}

void HudLayoutEditor::Update() {
    HudLayout* h = Layout();
    if (control_.empty() || !h) return;
    engine::RectTransform* r = h->Control(control_);
    if (!r) return;
    const engine::Vector2 p = PointerPosition();
    HudControlPlacement& place = editing_.hudLayout[control_];
    if (resizing_) {
        const float d = glm::length(p - r->screenRect.center());
        place.scale = std::clamp(grabScale_ * d / grabDistance_, PlayerSettings::kMinHudScale,
                                 PlayerSettings::kMaxHudScale);
    } else {
        // Screen pixels to the reference pixels the placement is kept in: the control's own scale
        // without the part the player chose.
        const engine::Vector3 ls = r->transform().localScale();
        const float ux = r->screenScale.x / std::max(1e-4f, std::abs(ls.x));
        const float uy = r->screenScale.y / std::max(1e-4f, std::abs(ls.y));
        const engine::Vector2 d = p - last_;
        const bool mirrored = editing_.leftHanded && HudLayout::IsTouchControl(control_);
        const float dx = d.x / std::max(1e-4f, ux) * (mirrored ? -1.f : 1.f);  // kept for the right hand
        place.x = std::clamp(place.x + dx, -PlayerSettings::kMaxHudOffset, PlayerSettings::kMaxHudOffset);
        place.y = std::clamp(place.y + d.y / std::max(1e-4f, uy), -PlayerSettings::kMaxHudOffset,
                             PlayerSettings::kMaxHudOffset);
    }
    last_ = p;
    h->Apply(editing_);
    // A drag (or a resize) past the safe area's edge stops at it: the placement keeps what is on
    // show, so the way back answers at once and DONE saves a place that is on the screen.
    if (const engine::Vector2 pulled = h->Pulled(control_); pulled != engine::Vector2(0, 0)) {
        const bool mirrored = editing_.leftHanded && HudLayout::IsTouchControl(control_);
        place.x += mirrored ? -pulled.x : pulled.x;
        place.y += pulled.y;
        h->Apply(editing_);
    }
}

void HudLayoutEditor::ResetLayout() {
    editing_.hudLayout.clear();
    control_.clear();
    if (HudLayout* h = Layout()) h->Apply(editing_);
    Show();
}

void HudLayoutEditor::Done() {
    PlayerSettings s = PlayerSettings::Current();
    s.hudLayout = editing_.hudLayout;
    const bool saved = PlayerSettings::SetCurrent(s);
    if (!returnScene_.empty() && returnScene_ != kSceneName) {
        engine::SceneManager::LoadScene(returnScene_);
        return;
    }
    // Started on its own (`--scene HudLayoutEditor`): nowhere to go back to, so say what happened.
    if (engine::Text* t = selectedText.get())
        t->text = saved ? "SAVED" : "NOT SAVED: THE SETTINGS FILE CANNOT BE WRITTEN";
}

void HudLayoutEditor::Show() {
    engine::Text* t = selectedText.get();
    if (!t) return;
    if (!control_.empty()) t->text = (resizing_ ? "RESIZING " : "MOVING ") + control_;
    else t->text = "DRAG A CONTROL TO MOVE IT, ITS CORNER TO RESIZE IT";
}

}  // namespace game
