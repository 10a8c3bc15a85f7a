/*
 * Ties an agent component to the navigation system of its engine: enabling registers it, disabling
 * takes it out, and the path and movement requests in between are handed to that system. Without a
 * system the requests fail quietly and the remaining distance is 0.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/navigation/navigation_system.h"

namespace engine {

void NavMeshAgent::Describe(Schema<NavMeshAgent>& s) {
    s.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("isStopped", &NavMeshAgent::isStopped);
}

void NavMeshAgent::OnEnable() {
    system_ = NavigationSystem::Of(gameObject().engine());
    if (system_) system_->Register(this);
}

void NavMeshAgent::OnDisable() {
    // Unregister needs the system pointer, so it goes before the reset. Clearing the flags
    // afterwards makes remainingDistance return 0 at once.
    if (system_) system_->Unregister(this);
    system_ = nullptr;
    hasPath_ = pending_ = freshPath_ = false;
    velocity_ = Vector3(0);
}

bool NavMeshAgent::SetDestination(const Vector3& target) { return system_ && system_->SetDestination(this, target); }

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    if (!system_) {
        // Corners from an earlier call must not pass for a new path.
        path.ClearCorners();
        return false;
    }
    return system_->CalculatePath(this, target, path);
}

NavMeshPathStatus NavMeshAgent::CalculatePathStatus(const Vector3& target) const {
    NavMeshPath path;
    // With no system the path stays untouched, and its initial status is the answer.
    if (system_) system_->CalculatePath(this, target, path, false);
    return path.status;
}

bool NavMeshAgent::Warp(const Vector3& position) { return system_ && system_->Warp(this, position); }

void NavMeshAgent::ResetPath() {
    if (system_) system_->ResetPath(this);
}

float NavMeshAgent::remainingDistance() const {
    if (!system_ || !hasPath_) return 0;
    // Asked several times a frame by every zombie; the agent moves once a frame.
    if (!remainingKnown_) {
        // The value is kept until remainingKnown_ is cleared, so a change to the path or the
        // position has to clear it.
        remaining_ = system_->RemainingDistance(this);
        remainingKnown_ = true;
    }
    return remaining_;
}

}  // namespace engine
