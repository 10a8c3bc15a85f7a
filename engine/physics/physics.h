#pragma once
// Queries against the physics world of the current engine, for game code. Ray casts and sphere
// overlaps see triggers too; the layer mask (bit n = the object's layer n, ~0 = all) keeps shots
// off sense volumes. Every layer collides with every other unless the game says otherwise with
// IgnoreLayerCollision (sense volumes that only look for the player, say): layers that ignore each
// other never touch and never report trigger pairs; queries are not affected.
// Queries see the poses of the last physics step, plus colliders added or changed since.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;  // valid this frame; hold a Ref<Collider> to keep it longer
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // unit, pointing out of the surface hit
    float distance = 0;       // metres from the ray's origin

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider on a layer in `layerMask` that the ray enters within maxDistance
    // (a surface at exactly maxDistance counts). Rays starting inside a collider do not hit it.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = kAllLayers);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity, int layerMask = kAllLayers);
    // Colliders touching or inside the sphere.
    static std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, int layerMask = kAllLayers);

    // Which layers meet, for the whole program (like a project setting). Set it before the objects
    // concerned enter the physics world: pairs already found keep going until they part.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Bit m of LayersMetBy(n): layer n meets layer m.
    static uint32_t LayersMetBy(int layer);
    // Grows whenever IgnoreLayerCollision is called.
    static uint64_t LayerMatrixVersion();

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // Brings the physics world up to the transforms now instead of at the next step.
    static void SyncTransforms();
};

}  // namespace engine
