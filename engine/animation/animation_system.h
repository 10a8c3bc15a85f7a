#pragma once
// Frame step 6: advances every active, enabled animator in the order they woke. An engine gets its
// animation system from InstallSystems, or from its first animator when it has none (test worlds).
#include <cstddef>
#include <vector>

#include "engine/core/engine_system.h"

namespace engine {

class Animator;
class Engine;

class AnimationSystem : public EngineSystem {
public:
    static AnimationSystem* Of(Engine& engine);  // the engine's, added on first use

    void OnAnimate(float dt) override;
    void Add(Animator* a);
    void Remove(Animator* a);
    size_t animatorCount() const;

private:
    std::vector<Animator*> animators_;  // null where one left during a walk
    bool holes_ = false;
};

}  // namespace engine
