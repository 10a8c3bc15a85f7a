/*
 * Copies the target's world position and rotation onto this object, which stays put when the
 * reference yields no object.
 */
#include "engine/animation/follow_transform.h"

namespace engine {

void FollowTransform::Describe(Schema<FollowTransform>& s) { s.Field("target", &FollowTransform::target); }

void FollowTransform::Follow() {
    GameObject* t = target.get();
    if (!t) return;
    Vector3 p;
    Quaternion q;
    t->transform().GetPositionAndRotation(p, q);
    transform().SetPositionAndRotation(p, q);
}

}  // namespace engine
