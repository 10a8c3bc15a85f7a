/*
 * Applies the consequences of whatever other code did to curHealth since the last frame. Update
 * caps the value, handles death, then refreshes the bar and the blood images, in that order, so
 * the display uses the limited value. The end of the game is passed on by method name to the pause
 * controller, and the death flag is what other components read to stop.
 */
#include "game/player/player_health.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/data/component_registry.h"
#include "engine/ui/image.h"
#include "game/player/the_crosshair.h"
#include "game/state/menu_buttons.h"

namespace game {

void PlayerHealth::Describe(engine::Schema<PlayerHealth>& s) {
    s.Field("pauseMenu", &PlayerHealth::pauseMenu)
        .Field("crosshair", &PlayerHealth::crosshair)
        .Field("bloodImage", &PlayerHealth::bloodImage)
        .Field("healthBar", &PlayerHealth::healthBar)
        .Field("curHealth", &PlayerHealth::curHealth)
        .Field("maxHealth", &PlayerHealth::maxHealth, [](const float& v, engine::ReadContext& c) {
            if (!(v > 0)) c.Error("maxHealth must be above 0");
        });
}

void PlayerHealth::Start() {
    canChangeBloodPos = true;
    // Replaces any curHealth loaded from data, so a level starts at full health.
    curHealth = maxHealth;
}

engine::Color PlayerHealth::BarColor(float fraction) {
    const float t = engine::math::Clamp01(fraction);
    // Blends 0 to 255 channel values and scales them to 0..1: at half health red is 73.5 / 255,
    // about 0.29, and green 88 / 255, about 0.35.
    auto mix = [t](float empty, float full) { return (empty + (full - empty) * t) / 255.f; };
    return {mix(132, 15), mix(34, 142), mix(33, 0), 1};
}

void PlayerHealth::Update() {
    if (curHealth > maxHealth) curHealth = maxHealth;
    if (curHealth <= 0) {
        curHealth = 0;
        if (TheCrosshair* c = crosshair.get()) c->SetEnabled(false);
        // Nothing here resets the flag, so raising curHealth afterwards does not undo death.
        death = true;
        // Called every frame while dead; the pause controller acts on the first call only.
        int arena = 0;
        // Without a tagged menu or its MenuButtons, arena stays 0 and the end counts as a
        // mission's; 1 or more selects the arena ending.
        if (engine::GameObject* menu = engine::FindWithTag("CanvasMenu"))
            if (auto* mb = menu->GetComponent<MenuButtons>()) arena = mb->loadedArenaNum;
        // The pause controller sits on the level's canvas; a player placed from a template, which
        // cannot name scene objects, finds it there.
        engine::GameObject* pm = pauseMenu.get();
        if (!pm) pm = engine::FindWithTag("Canvas");
        if (pm) {
            if (arena < 1) engine::CallMethod(*pm, "GameEndMission", false);
            else engine::CallMethod(*pm, "GameEndArena");
        }
    }

    lerpedColor = BarColor(maxHealth > 0 ? curHealth / maxHealth : 0);
    if (engine::Image* bar = healthBar.get()) bar->color = lerpedColor;

    // This limit is in health points, not a share of the maximum: with maxHealth 50 the blood
    // shows below half.
    if (curHealth < 25) {
        for (auto& ref : bloodImage) {
            engine::GameObject* img = ref.get();
            if (!img) continue;
            img->SetActive(true);
            // Only the first image moves, once per fall below 25; the others keep their places.
            if (canChangeBloodPos) {
                const int x = engine::Random::Range(-800, 800);
                const int y = engine::Random::Range(-300, 300);
                img->transform().SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0});
                // Cleared at the first image that exists, so empty references ahead of it don't
                // use up the move.
                canChangeBloodPos = false;
            }
        }
    } else {
        for (auto& ref : bloodImage) {
            if (engine::GameObject* img = ref.get()) img->SetActive(false);
            // Rearms the move, so the next fall below 25 picks a new place.
            canChangeBloodPos = true;
        }
    }

    if (engine::Image* bar = healthBar.get())
        bar->fillAmount = maxHealth > 0 ? engine::math::Clamp01(curHealth / maxHealth) : 0;
}

}  // namespace game
