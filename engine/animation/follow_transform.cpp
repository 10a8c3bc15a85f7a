#include "engine/animation/follow_transform.h"

namespace engine {

void FollowTransform::Describe(Schema<FollowTransform>& s) { s.Field("target", &FollowTransform::target); }

void FollowTransform::Follow() {
    GameObject* t = target.get();
    if (!t) return;
    Transform& self = transform();
    self.SetPosition(t->transform().position());
    self.SetRotation(t->transform().rotation());
}

}  // namespace engine
