#pragma once
// DamageIndicator: on the HUD, shows where a blow came from. When the player's health falls, it
// takes the nearest zombie as the attacker (every way the player is hurt comes from a zombie at
// arm's reach or a few metres off) and lights a red arc at the screen's edge in its direction:
// ahead at the top, behind at the bottom, to the right on the right. The arc follows the attacker
// as the view turns and fades out over fadeTime. Blows from a direction that already has an arc
// refresh it; others take the arc that has faded most. A blow of kickDamage or more also kicks
// the camera.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

class PlayerHealth;
class CameraKick;

class DamageIndicator : public engine::Component {
public:
    engine::Ref<PlayerHealth> playerHealth;
    engine::Ref<engine::GameObject> view;          // the camera: its heading turns the arcs
    std::vector<engine::Ref<engine::Image>> arcs;  // rings over the screen with a Radial360 fill
    engine::Ref<CameraKick> cameraKick;            // optional
    float fadeTime = 1;                            // seconds from full to gone, > 0
    float arcSpan = 60;                            // degrees of the ring one arc covers, 1..360
    float arcAlpha = 0.85f;                        // opacity of a fresh arc, 0..1
    float searchRadius = 20;                       // metres round the player in which an attacker is looked for
    float kickDamage = 2;  // health lost in one frame that kicks the camera (the vomit's trickle does not)

    static void Describe(engine::Schema<DamageIndicator>& s);
    void Start() override;
    void Update() override;

    // Degrees clockwise from straight ahead of `view`, on the ground plane, to `target`:
    // 0 ahead, 90 to the right, 180 behind, 270 to the left.
    static float BearingOf(const engine::Transform& view, engine::Vector3 target);
    // Where the attacker of a blow to the player at `player` stands: the nearest living zombie within
    // `radius`, else the nearest zombie body (a bloater's burst); false if there is none.
    static bool FindAttacker(engine::Vector3 player, float radius, engine::Vector3& out);

private:
    struct Arc {
        engine::Vector3 from{0, 0, 0};
        float age = 1e9f;  // seconds since the last blow from there
    };
    void Place(engine::Image& image, const Arc& arc, const engine::Transform& viewTransform) const;
    std::vector<Arc> state_;
    float lastHealth_ = -1;
};

}  // namespace game
