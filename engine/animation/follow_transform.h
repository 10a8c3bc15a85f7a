#pragma once
// Puts its object where another object is, every frame after animation and physics (LateUpdate):
// the same world position and rotation, its own scale kept.
//
//   {"type": "FollowTransform", "target": "Hips/Spine"}
//
// A zombie's body pieces ride on it: the bones under the hips carry the colliders and bodies and are
// switched off while nobody can hit them, so the meshes that must stay visible hang outside the
// bones and follow them, through the clips while alive and through the ragdoll once dead.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {

class FollowTransform : public Component {
public:
    Ref<GameObject> target;  // empty or gone: the object stays where it is

    static void Describe(Schema<FollowTransform>& s);
    void Awake() override { Follow(); }
    void LateUpdate() override { Follow(); }

    void Follow();
};

}  // namespace engine
