#pragma once
// MuzzleFlashStar: shows a star of glowing quads at the muzzle while the weapon's muzzle-flash
// particles play, at a new random turn and size for each shot so that a burst of fire flickers
// instead of repeating one picture. It looks after the flash it is given and nothing else: the
// weapon controller plays the particles. With `shells` it also throws out a spent case each shot.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace game {

class MuzzleFlashStar : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> flash;
    engine::Ref<engine::GameObject> star;
    engine::Ref<engine::ParticleSystem> shells;  // optional: one case a shot (none from a revolver)
    float minScale = 0.8f;                       // size of the star, times its own, > 0
    float maxScale = 1.3f;                       // >= minScale

    static void Describe(engine::Schema<MuzzleFlashStar>& s);
    void Start() override;
    // After the clip events of the frame (the shot), so the star shows in the frame of the shot.
    void LateUpdate() override;
    int flashes() const { return flashes_; }

private:
    float NextUnit();  // 0..1
    uint64_t rng_ = 0x2545F4914F6CDD1Dull;
    bool wasPlaying_ = false;
    float youngest_ = 1e9f;
    int flashes_ = 0;
};

}  // namespace game
