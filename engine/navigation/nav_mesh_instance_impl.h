#pragma once
// Private to engine/navigation: the Detour side of NavMeshInstance, shared with the crowd.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/navigation/detour_support.h"
#include "engine/navigation/nav_graph.h"
#include "engine/navigation/nav_mesh_instance.h"

namespace engine {

struct NavMeshInstance::Impl {
    nav::NavMeshPtr mesh;
    nav::QueryPtr query;
    Vector3 extents{2, 3, 2};
    Stats stats;
    // A tree costs about as much as five searches from the start side.
    static constexpr int kSearchesBeforeTree = 8;

    dtQueryFilter Filter(int areaMask) const;
    // The polygon under or nearest `p` within the query extents, and the point on it; 0 if none.
    // Kept for the frame: every zombie asks about the player's position.
    dtPolyRef Nearest(const Vector3& p, const dtQueryFilter& filter, Vector3& onMesh);
    struct NearestKey {
        float x, y, z;
        unsigned short include;
        bool operator==(const NearestKey&) const = default;
    };
    struct NearestHash {
        size_t operator()(const NearestKey& k) const {
            uint32_t b[3];
            std::memcpy(b, &k.x, sizeof b);
            return std::hash<uint64_t>()((uint64_t(b[0]) * 73856093u) ^ (uint64_t(b[1]) * 19349663u) ^
                                         (uint64_t(b[2]) * 83492791u) ^ k.include);
        }
    };
    std::unordered_map<NearestKey, std::pair<dtPolyRef, Vector3>, NearestHash> nearest;
    uint64_t nearestFrame = ~uint64_t(0);

    // A polygon corridor from start to end. The game asks the same question many times a frame
    // (every zombie twice: its per-frame check and its chase routine), so answers are kept for the
    // rest of the frame, keyed by the start point, its polygon, the end polygon and the area
    // flags. Reachability depends on the two polygons alone, so statuses are exact; the start point
    // is in the key because on a big polygon the best way out depends on where one stands in it.
    struct Corridor {
        size_t offset = 0;
        int count = 0;
        bool complete = false;
    };
    Corridor FindCorridor(dtPolyRef start, dtPolyRef end, const Vector3& startPos, const Vector3& endPos,
                          const dtQueryFilter& filter);
    const dtPolyRef* Polys(const Corridor& c) const { return arena.data() + c.offset; }

    // A whole query from a known start polygon (an agent's): status, corners.
    // A path's status and, when `corners` is set, its corners.
    bool PathFrom(dtPolyRef startRef, const Vector3& startPos, const Vector3& target, int areaMask, NavMeshPath& out,
                  bool corners = true);
    // Corners of a corridor between two points on it.
    void Corners(const Vector3& startPos, const Vector3& endPos, const dtPolyRef* polys, int count,
                 std::vector<Vector3>& out);

    // The polygons as a dense graph, built once, and the searches over it.
    nav::NavGraph graph;

    // A horde asks from many polygons toward the one the player stands in. Once a frame has seen
    // a few searches toward the same polygon, one search outward from it (a tree, see NavGraph)
    // reaches every polygon that can reach it; each later question toward it is then a walk down
    // that tree (and a start outside it, one that cannot reach the target at all, is searched as
    // usual for its partial path).
    std::vector<nav::NavGraph::Tree> trees;            // this frame's
    std::unordered_map<uint64_t, int> searchesToward;  // (end, include) -> searches this frame
    // A corridor to a reachable end: down a tree toward it if the frame has grown one, else searched.
    void Reach(int start, int end, const Vector3& startPos, const Vector3& endPos, unsigned short include,
               std::vector<dtPolyRef>& out);

    // The polygon of an island nearest a point, and the point on it; kept for the frame.
    struct NearestInIslandEntry {
        int island;
        unsigned short include;
        Vector3 target;
        int poly;
        Vector3 point;
    };
    std::vector<NearestInIslandEntry> nearestInIsland;
    int NearestInIsland(int island, const Vector3& p, unsigned short include, Vector3& onMesh);

    // The memo and the scratch buffers.
    struct Key {
        dtPolyRef start, end;
        unsigned short flags;
        float x, y, z;  // the start point
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint32_t b[3];
            std::memcpy(b, &k.x, sizeof b);
            return std::hash<uint64_t>()((uint64_t(k.start) << 32 | k.end) ^ (uint64_t(k.flags) << 48) ^
                                         (uint64_t(b[0]) * 73856093u) ^ (uint64_t(b[1]) * 19349663u) ^
                                         (uint64_t(b[2]) * 83492791u));
        }
    };
    std::unordered_map<Key, Corridor, KeyHash> memo;
    std::vector<dtPolyRef> arena;
    uint64_t memoFrame = ~uint64_t(0);
    std::vector<dtPolyRef> scratch;
    std::vector<float> straight;
};

}  // namespace engine
