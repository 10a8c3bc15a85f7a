#pragma once
// Private to engine/navigation: the Detour side of NavMeshInstance, shared with the crowd.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <unordered_map>
#include <vector>

#include "engine/navigation/detour_support.h"
#include "engine/navigation/nav_mesh_instance.h"

namespace engine {

struct NavMeshInstance::Impl {
    nav::NavMeshPtr mesh;
    nav::QueryPtr query;
    Vector3 extents{2, 3, 2};
    Stats stats;

    dtQueryFilter Filter(int areaMask) const;
    // The polygon under or nearest `p` within the query extents, and the point on it; 0 if none.
    dtPolyRef Nearest(const Vector3& p, const dtQueryFilter& filter, Vector3& onMesh) const;

    // A polygon corridor from start to end. The game asks the same question many times a frame
    // (every zombie, twice, from a handful of polygons to the player's), so answers are kept for
    // the rest of the frame, keyed by the two polygons and the area flags. Reachability depends on
    // nothing else, so a memo answer's status is exact; its polygons are a shortest corridor from
    // somewhere in the start polygon, which the corners are then pulled tight through.
    struct Corridor {
        size_t offset = 0;
        int count = 0;
        bool complete = false;
    };
    Corridor FindCorridor(dtPolyRef start, dtPolyRef end, const Vector3& startPos, const Vector3& endPos,
                          const dtQueryFilter& filter);
    const dtPolyRef* Polys(const Corridor& c) const { return arena.data() + c.offset; }

    // A whole query from a known start polygon (an agent's): status, corners.
    bool PathFrom(dtPolyRef startRef, const Vector3& startPos, const Vector3& target, int areaMask, NavMeshPath& out);
    // Corners of a corridor between two points on it.
    void Corners(const Vector3& startPos, const Vector3& endPos, const dtPolyRef* polys, int count,
                 std::vector<Vector3>& out);

    // The memo and the scratch buffers.
    struct Key {
        dtPolyRef start, end;
        unsigned short flags;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>()((uint64_t(k.start) << 32 | k.end) ^ (uint64_t(k.flags) << 48));
        }
    };
    std::unordered_map<Key, Corridor, KeyHash> memo;
    std::vector<dtPolyRef> arena;
    uint64_t memoFrame = ~uint64_t(0);
    std::vector<dtPolyRef> scratch;
    std::vector<float> straight;
};

}  // namespace engine
