#pragma once
// Grenade: a thrown hand grenade. It notes the zombies alive when it starts, and when its fuse has
// burnt down it explodes: the blast and its sound, then one zombie per frame in the list's order
// takes the inner or the outer band's damage by its distance and has its body parts pushed, then
// everything with a body in the outer radius is pushed and every zombie part there is told of the
// hit. Then the grenade removes itself. Grenades never hurt the player.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/data/asset.h"
#include "engine/data/object_builder.h"
#include "engine/data/schema.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace game {

class Grenade : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> enemy;  // the zombies when the grenade started
    int powerfulDamage = 0;                              // health points within powerfulDamageRange
    int weakDamage = 0;                                  // health points from there to weakDamageRange
    float powerfulDamageRange = 0;                       // metres
    float weakDamageRange = 0;                           // metres; also the reach of the push and of the overlap query
    float explodeTimer = 3;                              // seconds of fuse
    float explodeForce = 300;                            // newtons at the centre, for one physics step
    engine::TemplateRef explosionParticle;
    engine::Asset<engine::AudioClip> explosionSound;

    static void Describe(engine::Schema<Grenade>& s);
    void Start() override;

    engine::Routine ExplosionTimer();
    // Pushes every descendant of `parent` tagged `_tag`, depth first.
    void GetChildObject(engine::Transform& parent, const std::string& _tag);

    // The damage of a zombie `distance` metres from the blast: the inner band, the outer band or 0.
    int DamageAt(float distance) const;
    bool exploded() const { return exploded_; }

private:
    void Push(engine::GameObject& part);
    engine::Ref<engine::AudioSource> aSource;
    bool exploded_ = false;
};

}  // namespace game
