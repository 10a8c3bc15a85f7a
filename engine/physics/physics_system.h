#pragma once
// The physics service of an engine: steps the world in the fixed step, writes dynamic bodies back
// to their transforms, delivers trigger enter and exit, and blends interpolated bodies between
// steps. Installed by InstallSystems, or on first use by a collider, body or query.
#include <memory>

#include "engine/core/engine_system.h"

namespace engine {

class Engine;
class PhysicsWorld;

class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    static PhysicsSystem& Of(Engine& engine);    // installs one if the engine has none
    static PhysicsSystem* Find(Engine& engine);  // null if it has none

    void OnInput() override;
    void OnFixedStep(float dt) override;
    void OnAnimate(float dt) override;

    PhysicsWorld& world() { return *world_; }

private:
    std::unique_ptr<PhysicsWorld> world_;
    double steppedUntil_ = 0;  // game time the steps so far have covered, seconds
};

}  // namespace engine
