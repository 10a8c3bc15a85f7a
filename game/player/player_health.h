#pragma once
// PlayerHealth: the player's health on the object tagged "Player". Damage and healing change
// curHealth directly; each frame this component applies the limits, shows the bar and the
// low-health blood, and ends the game at 0.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {
class Image;
}

namespace game {

class TheCrosshair;

class PlayerHealth : public engine::Component {
public:
    // The level's pause and end controller; its GameEndMission(bool) and GameEndArena() are
    // called by name.
    engine::Ref<engine::GameObject> pauseMenu;
    engine::Ref<TheCrosshair> crosshair;                      // switched off at death
    std::vector<engine::Ref<engine::GameObject>> bloodImage;  // HUD blood shown below 25 health
    engine::Ref<engine::Image> healthBar;                     // fill and colour follow the health
    float curHealth = 100;                                    // health points, 0..maxHealth after each frame
    float maxHealth = 100;                                    // health points, > 0
    bool death = false;                                       // never cleared within a level
    bool canChangeBloodPos = true;

    static void Describe(engine::Schema<PlayerHealth>& s);
    void Start() override;
    void Update() override;

    // The bar colour for a health fraction (0 = no health, 1 = full).
    static engine::Color BarColor(float fraction);

private:
    engine::Color lerpedColor{1, 1, 1, 1};
};

}  // namespace game
