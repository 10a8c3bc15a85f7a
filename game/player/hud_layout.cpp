/*
 * Arranges the HUD's controls from a record of their authored places. Apply puts every rectangle
 * back to that record, mirrors the touch controls for the left hand, adds the player's offsets and
 * scales, then pulls the moved controls into the safe area. Starting from the record each time
 * keeps repeated calls from adding up. Update repeats the last Apply when the screen's size or
 * insets change.
 */
#include "game/player/hud_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/player/button_controller.h"
#include "game/settings/player_settings.h"

namespace game {

// Must run before anything is moved, since later calls do nothing and a shifted place would be
// taken for the authored one.
void HudLayout::Record() {
    if (recorded_) return;
    recorded_ = true;
    for (engine::RectTransform* r : gameObject().GetComponentsInChildren<engine::RectTransform>(true)) {
        if (&r->gameObject() == &gameObject()) continue;  // the canvas itself covers the screen
        bool touch = false;
        // Climbs from the rectangle to this object, so whatever hangs under a touch control is
        // marked to be mirrored with it.
        for (const engine::Transform* t = &r->transform(); t && t != &transform(); t = t->parent())
            if (IsTouchControl(t->gameObject().name)) touch = true;
        authored_.push_back(
            {r, r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->transform().localScale(), touch});
    }
}

const HudLayout::Authored* HudLayout::AuthoredOf(const engine::RectTransform* rect) const {
    for (const Authored& a : authored_)
        if (a.rect.get() == rect) return &a;
    return nullptr;
}

void HudLayout::Apply(const PlayerSettings& settings) {
    Record();
    for (const Authored& a : authored_) {
        engine::RectTransform* r = a.rect.get();
        if (!r) continue;
        r->anchorMin = a.anchorMin;
        r->anchorMax = a.anchorMax;
        r->pivot = a.pivot;
        r->anchoredPosition = a.anchoredPosition;
        r->transform().SetLocalScale(a.scale);
        if (settings.leftHanded && a.mirrored) {
            // The same place seen in a mirror standing on the parent's vertical middle line.
            r->anchorMin.x = 1 - a.anchorMax.x;
            // The two anchors swap roles, which keeps the minimum below the maximum: 0.8 to 1
            // becomes 0 to 0.2. The values come from the record because the rectangle's own are
            // already being overwritten.
            r->anchorMax.x = 1 - a.anchorMin.x;
            r->pivot.x = 1 - a.pivot.x;
            r->anchoredPosition.x = -a.anchoredPosition.x;
        }
    }
    for (const auto& [name, p] : settings.hudLayout) {
        engine::RectTransform* r = Control(name);
        const Authored* a = AuthoredOf(r);
        if (!r || !a) continue;
        // Offsets are kept for the right hand; the left hand's layout is their mirror image.
        r->anchoredPosition += engine::Vector2(settings.leftHanded && a->mirrored ? -p.x : p.x, p.y);
        r->transform().SetLocalScale({a->scale.x * p.scale, a->scale.y * p.scale, a->scale.z});
    }
    // When called from Update, settings is applied_ itself, so applied_ must not be cleared or
    // changed before this point.
    applied_ = settings;
    appliedOn_ = Now();
    KeepInsideSafeArea(settings);
}

HudLayout::Screen HudLayout::Now() {
    return {engine::Screen::width(), engine::Screen::height(), engine::Screen::safeAreaInsets()};
}

void HudLayout::Update() {
    if (recorded_ && !(Now() == appliedOn_)) Apply(applied_);
}

namespace {

// The screen rectangle a control covers with what hangs off it (a badge, the health bar's heart):
// its own and those of everything below it that is switched on under it.
engine::Rect Extent(engine::RectTransform& control) {
    engine::Rect e = control.screenRect;
    // A std::function lets the lambda call itself by name. Children without a rectangle add
    // nothing but are still searched; a child that is switched off is skipped with all below it.
    std::function<void(engine::Transform&)> add = [&](engine::Transform& t) {
        for (engine::Transform* child : t.children()) {
            if (!child->gameObject().activeSelf()) continue;
            if (const auto* r = child->gameObject().GetComponent<engine::RectTransform>()) {
                const engine::Rect& c = r->screenRect;
                const float x0 = std::min(e.x, c.x), y0 = std::min(e.y, c.y);
                const float x1 = std::max(e.x + e.width, c.x + c.width), y1 = std::max(e.y + e.height, c.y + c.height);
                e = {x0, y0, x1 - x0, y1 - y0};
            }
            add(*child);
        }
    };
    add(control.transform());
    return e;
}

// The shift along one axis that brings [lo, lo + size] inside [safeLo, safeLo + safeSize]; a span
// wider than the safe area keeps its low end at the safe area's.
float PullIn(float lo, float size, float safeLo, float safeSize) {
    // With a safe span of 0 to 100 and a size of 50, a low end of -10 gives a shift of 10 and one
    // of 80 gives -30.
    if (lo < safeLo || size > safeSize) return safeLo - lo;
    if (lo + size > safeLo + safeSize) return safeLo + safeSize - (lo + size);
    return 0;
}

}  // namespace

// Acts only when the player has changed the layout, and only on the controls named there; an
// authored layout is left as it is. The old pulls are dropped first, so Pulled reports this pass
// alone.
void HudLayout::KeepInsideSafeArea(const PlayerSettings& settings) {
    pulled_.clear();
    auto* ui = gameObject().engine().GetSystem<engine::UiSystem>();
    if (!ui || settings.hudLayout.empty()) return;
    ui->Layout();  // the rectangles of this screen, with the player's offsets
    engine::Rect safe;
    engine::Screen::SafeArea(safe.x, safe.y, safe.width, safe.height);
    bool moved = false;
    for (const auto& [name, p] : settings.hudLayout) {
        engine::RectTransform* r = Control(name);
        if (!r) continue;
        const engine::Rect e = Extent(*r);
        const engine::Vector2 shift{PullIn(e.x, e.width, safe.x, safe.width),
                                    PullIn(e.y, e.height, safe.y, safe.height)};
        if (shift == engine::Vector2(0, 0)) continue;
        // Screen pixels per reference pixel of the anchored position: the control's screen scale
        // without the part that is its own.
        const engine::Vector3 ls = r->transform().localScale();
        // A screen scale of 3 with a local scale of 1.5 gives 2 screen pixels per unit, so a shift
        // of 30 moves the anchored position by 15. The floor of 1e-4 prevents a division by zero.
        const engine::Vector2 unit{r->screenScale.x / std::max(1e-4f, std::abs(ls.x)),
                                   r->screenScale.y / std::max(1e-4f, std::abs(ls.y))};
        const engine::Vector2 ref{shift.x / std::max(1e-4f, unit.x), shift.y / std::max(1e-4f, unit.y)};
        r->anchoredPosition += ref;
        // Kept apart from the player's own offset, which stays unchanged in the settings.
        pulled_[name] = ref;
        moved = true;
    }
    // The rectangles still describe the places before the pull, so they are computed once more.
    if (moved) ui->Layout();
}

engine::Vector2 HudLayout::Pulled(std::string_view name) const {
    const auto it = pulled_.find(name);
    return it == pulled_.end() ? engine::Vector2(0, 0) : it->second;
}

// The health bar and the weapon panel only show things, so they are not hidden with the buttons,
// nor mirrored unless they sit under a touch control.
bool HudLayout::IsTouchControl(std::string_view name) {
    return PlayerSettings::IsHudControl(name) && name != "HealthBar" && name != "WeaponPanel";
}

void HudLayout::SetControlsHidden(bool hidden) {
    hidden_ = hidden;
    // Sets the hidden flag and not the active state, which Extent tests, so hidden controls still
    // count in the safe area pass.
    for (const std::string& name : PlayerSettings::HudControls())
        if (engine::RectTransform* r = Control(name); r && IsTouchControl(name)) r->hidden = hidden;
}

// Searches depth first below this object, so the first match in child order wins. An object with
// the right name but no RectTransform does not end the search. Names the settings don't list give
// null at once.
engine::RectTransform* HudLayout::Control(std::string_view name) {
    if (!PlayerSettings::IsHudControl(name)) return nullptr;
    std::function<engine::RectTransform*(engine::GameObject&)> find =
        [&](engine::GameObject& o) -> engine::RectTransform* {
        for (engine::Transform* child : o.transform().children()) {
            engine::GameObject& c = child->gameObject();
            if (c.name == name)
                if (auto* r = c.GetComponent<engine::RectTransform>()) return r;
            if (auto* r = find(c)) return r;
        }
        return nullptr;
    };
    return find(gameObject());
}

engine::Vector2 HudLayout::AuthoredPosition(std::string_view name) {
    // Makes the answer available before the first Apply; it is the right-handed place without
    // offsets, or (0, 0) for an unknown control.
    Record();
    const Authored* a = AuthoredOf(Control(name));
    return a ? a->anchoredPosition : engine::Vector2(0, 0);
}

HudLayout* HudLayout::Find(const engine::Engine& world) {
    for (const engine::Ref<engine::Canvas>& c : engine::Canvas::enabledCanvases()) {
        // The list of canvases is not tied to one engine, so those of another world are passed
        // over; ButtonController marks the canvas that holds the buttons.
        if (!c || &c->gameObject().engine() != &world || !c->gameObject().GetComponent<ButtonController>()) continue;
        if (auto* h = c->gameObject().GetComponent<HudLayout>()) return h;
    }
    return nullptr;
}

}  // namespace game
