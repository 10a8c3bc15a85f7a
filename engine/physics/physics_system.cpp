#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {
// Colliders and queries look the system up often; remember the last engine's.
thread_local Engine* g_cachedEngine = nullptr;
thread_local PhysicsSystem* g_cachedSystem = nullptr;
}  // namespace

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()), steppedUntil_(Time::timeAsDouble) {}

PhysicsSystem::~PhysicsSystem() {
    if (g_cachedSystem == this) {
        g_cachedSystem = nullptr;
        g_cachedEngine = nullptr;
    }
}

PhysicsSystem* PhysicsSystem::Find(Engine& engine) {
    if (g_cachedEngine == &engine && g_cachedSystem) return g_cachedSystem;
    PhysicsSystem* s = engine.GetSystem<PhysicsSystem>();
    if (s) {
        g_cachedEngine = &engine;
        g_cachedSystem = s;
    }
    return s;
}

PhysicsSystem& PhysicsSystem::Of(Engine& engine) {
    if (PhysicsSystem* s = Find(engine)) return *s;
    PhysicsSystem* s = engine.AddSystem(std::make_unique<PhysicsSystem>());
    g_cachedEngine = &engine;
    g_cachedSystem = s;
    return *s;
}

// Frames see the physics pose (fixed steps, Update); only LateUpdate and drawing see the blend.
void PhysicsSystem::OnInput() { world_->RestoreBlendedPoses(); }

void PhysicsSystem::OnFixedStep(float dt) {
    world_->Step(dt);
    steppedUntil_ += dt;
}

void PhysicsSystem::OnAnimate(float) {
    const double step = Time::fixedDeltaTime;
    if (step <= 0) return;
    // How far this frame has gone past the last step, as a fraction of a step.
    double ahead = Time::timeAsDouble - steppedUntil_;
    if (ahead < 0 || ahead > step) {
        ahead = std::clamp(ahead, 0.0, step);
        steppedUntil_ = Time::timeAsDouble - ahead;
    }
    world_->BlendPoses(static_cast<float>(ahead / step));
}

}  // namespace engine
