#include "game/player/hud_layout.h"

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/player/button_controller.h"
#include "game/settings/player_settings.h"

namespace game {

void HudLayout::Record() {
    if (recorded_) return;
    recorded_ = true;
    for (engine::RectTransform* r : gameObject().GetComponentsInChildren<engine::RectTransform>(true)) {
        if (&r->gameObject() == &gameObject()) continue;  // the canvas itself covers the screen
        bool touch = false;
        for (const engine::Transform* t = &r->transform(); t && t != &transform(); t = t->parent())
            if (IsTouchControl(t->gameObject().name)) touch = true;
        authored_.push_back({r, r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->transform().localScale(), touch});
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
}

bool HudLayout::IsTouchControl(std::string_view name) {
    return PlayerSettings::IsHudControl(name) && name != "HealthBar" && name != "WeaponPanel";
}

void HudLayout::SetControlsHidden(bool hidden) {
    hidden_ = hidden;
    for (const std::string& name : PlayerSettings::HudControls())
        if (engine::RectTransform* r = Control(name); r && IsTouchControl(name)) r->hidden = hidden;
}

engine::RectTransform* HudLayout::Control(std::string_view name) {
    if (!PlayerSettings::IsHudControl(name)) return nullptr;
    std::function<engine::RectTransform*(engine::GameObject&)> find = [&](engine::GameObject& o) -> engine::RectTransform* {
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
    Record();
    const Authored* a = AuthoredOf(Control(name));
    return a ? a->anchoredPosition : engine::Vector2(0, 0);
}

HudLayout* HudLayout::Find(const engine::Engine& world) {
    for (const engine::Ref<engine::Canvas>& c : engine::Canvas::enabledCanvases()) {
        if (!c || &c->gameObject().engine() != &world || !c->gameObject().GetComponent<ButtonController>()) continue;
        if (auto* h = c->gameObject().GetComponent<HudLayout>()) return h;
    }
    return nullptr;
}

}  // namespace game
