#pragma once
// A character that walks the navigation mesh: give it a destination and the navigation system
// plans the path, steers it around walls and other agents (DetourCrowd underneath) and writes its
// object's position and heading once a frame, in the frame's animation step (after Update and the
// routines, before LateUpdate). So game code in Update always sees the positions of the end of the
// last frame, and a destination set in Update is planned in the same frame (pathPending until then).
//
// Holding still: a stopped agent (isStopped) keeps its place and path, a disabled one leaves the
// crowd. Moving the object from outside (a jump's root motion, a push) moves the agent with it;
// while stopped the object may leave the mesh surface (in the air), otherwise the agent puts it back
// on the mesh.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/data/schema.h"
#include "engine/navigation/nav_mesh_path.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;          // metres per second, >= 0: top speed along the path
    float acceleration = 8;      // metres per second squared, > 0: speeding up and braking
    float angularSpeed = 120;    // degrees per second, >= 0: turning toward the velocity
    float stoppingDistance = 0;  // metres, >= 0: the agent stops this far (along the path) from its destination
    float radius = 0.5f;         // metres, > 0: room kept from walls and other agents
    float height = 2;            // metres, > 0
    float baseOffset = 0;        // metres: the object's pivot above the mesh surface
    bool autoBraking = true;     // slow down so as to stop at the stopping distance
    bool updatePosition = true;  // write the object's position (else only nextPosition moves)
    bool updateRotation = true;  // turn the object toward its velocity
    bool isStopped = false;      // holds still, keeping its path; false resumes

    static void Describe(Schema<NavMeshAgent>& s);
    void OnEnable() override;
    void OnDisable() override;

    // Plans a path to the mesh point nearest `target` in this frame's navigation step. False (and
    // the old path kept) when the agent is not on a mesh or there is no mesh near the target.
    bool SetDestination(const Vector3& target);
    // A one-off path from where the agent stands; does not move it. False with status PathInvalid
    // when the agent or the target is off the mesh.
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;
    // The status CalculatePath would give, without working out the corners (a zombie asks every frame).
    NavMeshPathStatus CalculatePathStatus(const Vector3& target) const;
    // Puts the agent (and its object) at the mesh point nearest `position`, without a path.
    bool Warp(const Vector3& position);
    // Forgets the path; the agent brakes to a halt.
    void ResetPath();

    // Metres along the current path to its end; 0 with no path.
    float remainingDistance() const;
    bool hasPath() const { return hasPath_; }
    // A destination was set and its path is not planned yet.
    bool pathPending() const { return pending_; }
    NavMeshPathStatus pathStatus() const { return hasPath_ ? status_ : NavMeshPathStatus::PathInvalid; }
    // The mesh point nearest the last destination set.
    Vector3 destination() const { return destination_; }
    // Metres per second, horizontal; zero while stopped or off the mesh.
    Vector3 velocity() const { return velocity_; }
    // Where the agent stands on the mesh (the object follows it unless updatePosition is off).
    Vector3 nextPosition() const { return nextPosition_; }
    bool isOnNavMesh() const { return slot_ >= 0; }

private:
    friend class NavigationSystem;
    NavigationSystem* system_ = nullptr;
    int slot_ = -1;  // crowd slot, -1 when not on a mesh
    bool pending_ = false;
    bool hasPath_ = false;
    bool freshPath_ = false;  // planned this frame: brake on the exact distance
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    Vector3 destination_{0, 0, 0};
    uint32_t destinationPoly_ = 0;
    Vector3 velocity_{0, 0, 0};
    Vector3 nextPosition_{0, 0, 0};
    Vector3 lastWritten_{0, 0, 0};  // the object's position as the agent last left it
    // Worked out by the crowd step (or on the first ask after a change to the path) and kept
    // until the path or the agent's place changes.
    mutable bool remainingKnown_ = false;
    mutable float remaining_ = 0;
};

}  // namespace engine
