/*
 * Advances the active animators once per frame from a list of raw pointers that may change while
 * it is being walked. Remove only blanks an entry, and OnAnimate erases the blanks after its loop.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>
#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"

namespace engine {

AnimationSystem* AnimationSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<AnimationSystem>()) return s;
    return engine.AddSystem(std::make_unique<AnimationSystem>());
}

void AnimationSystem::OnAnimate(float dt) {
    // Index loop: events may spawn objects whose animators join at the end (they play next frame).
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (a && a->isActiveAndEnabled()) a->Advance(dt);
    }
    if (holes_) {
        std::erase(animators_, nullptr);
        holes_ = false;
    }
}

void AnimationSystem::Add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimationSystem::Remove(Animator* a) {
    // Erasing here during OnAnimate would shift later animators down, so one would miss its frame
    // and the loop's fixed count would overrun the list.
    for (Animator*& p : animators_)
        if (p == a) {
            p = nullptr;
            holes_ = true;
        }
}

size_t AnimationSystem::animatorCount() const {
    return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

}  // namespace engine
