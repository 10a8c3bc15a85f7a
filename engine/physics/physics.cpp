/*
 * Forwards the static physics calls of game code to the world of the current engine, and keeps the
 * program-wide table of which layers meet. Queries install nothing: without an engine or a physics
 * system they come back empty or false. The layer table needs no engine, so it can be filled
 * before one exists.
 */
#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {
// Null both when no engine is current and when the engine has no physics system.
PhysicsWorld* CurrentWorld() {
    Engine* e = Engine::currentOrNull();
    PhysicsSystem* s = e ? PhysicsSystem::Find(*e) : nullptr;
    return s ? &s->world() : nullptr;
}
}  // namespace

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit) {
    PhysicsWorld* w = CurrentWorld();
    // With no world, hit is left as the caller passed it.
    return w && w->Raycast(origin, direction, maxDistance, layerMask, &hit, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, layerMask, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* w = CurrentWorld()) w->Raycast(origin, direction, maxDistance, layerMask, nullptr, &hits);
    // Sorted here by distance; hits at equal distance keep the order in which the world reported
    // them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, int layerMask) {
    std::vector<Collider*> out;
    if (PhysicsWorld* w = CurrentWorld()) w->OverlapSphere(centre, radius, layerMask, out);
    return out;
}

namespace {
uint64_t gLayerMatrixVersion = 0;

// Row n holds one bit for each layer that layer n meets, and every bit starts set. The mask keeps
// the index within the table.
uint32_t& MeetRow(int layer) {
    static uint32_t rows[32] = {
        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    };
    return rows[layer & 31];
}
}  // namespace

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
    // Both rows change so the table stays symmetric: for layers 3 and 5 the bits are 8 and 32, so
    // row 3 loses 32 and row 5 loses 8.
    const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    // Goes up even if the table ends up the same, but not for a layer out of range.
    ++gLayerMatrixVersion;
    if (ignore) {
        MeetRow(layerA) &= ~bitB;
        MeetRow(layerB) &= ~bitA;
    } else {
        MeetRow(layerA) |= bitB;
        MeetRow(layerB) |= bitA;
    }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (MeetRow(layerA) & (1u << layerB)) == 0;
}

uint64_t Physics::LayerMatrixVersion() { return gLayerMatrixVersion; }

// A layer out of range meets everything, in line with GetIgnoreLayerCollision answering false for
// it.
uint32_t Physics::LayersMetBy(int layer) { return layer < 0 || layer > 31 ? ~0u : MeetRow(layer); }

Vector3 Physics::gravity() {
    PhysicsWorld* w = CurrentWorld();
    // The fallback gravity while there is no world to ask.
    return w ? w->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& g) {
    // Of installs the physics system if need be, so a gravity set early has a world to hold it.
    if (Engine* e = Engine::currentOrNull()) PhysicsSystem::Of(*e).world().SetGravity(g);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = CurrentWorld()) w->Sync(0, false);
}

}  // namespace engine
