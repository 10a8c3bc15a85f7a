#pragma once
// Private to engine/navigation: the polygons of a Detour mesh as a dense graph, and the searches
// over it that the mesh's path queries are answered from.
//
// Built once per mesh: Detour's own search looks every polygon up by reference, hashes its
// search nodes and works out each portal anew on every expansion, which across a whole level is
// most of a query's time. Here polygons are dense indices, each with its edges and the midpoints
// of their portals.
#include <DetourNavMesh.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/mesh/mesh_data.h"

namespace engine::nav {

struct NavGraph {
    struct Edge {
        uint32_t to;
        Vector3 mid;  // midpoint of the shared portal
    };
    std::vector<dtPolyRef> refs;        // dense index -> reference
    std::vector<unsigned short> flags;  // dense index -> area flags (0 for off-mesh connections)
    std::vector<uint32_t> firstEdge;    // dense index -> its edges, firstEdge[i] .. firstEdge[i + 1]
    std::vector<Edge> edges;
    std::vector<uint32_t> tileBase;  // Detour tile index -> dense index of its polygon 0
    std::vector<Bounds> polyBounds;  // with the height detail

    void Build(const dtNavMesh& nav);
    // Dense index of a reference, or -1.
    int Index(dtPolyRef ref) const;

    // A* with Detour's costs (portal midpoint to portal midpoint) over the polygons whose flags
    // meet `include`, searching until the end is found or nothing is left: `out` is start..end, or
    // start..the visited polygon nearest the end when it cannot be reached. False only if the
    // parent chain loops, which would be a bug.
    bool Search(int start, int end, const Vector3& startPos, const Vector3& endPos, unsigned short include,
                std::vector<dtPolyRef>& out);

    // Every polygon's way toward one end polygon, from one search outward from it: a horde asks
    // from many polygons toward the one the player stands in, and each such question is then a
    // walk down the tree.
    struct Tree {
        dtPolyRef end = 0;
        unsigned short include = 0;
        Vector3 endPos{0};
        std::vector<int> next;     // dense index -> next polygon toward `end`, -2 when not reached
        std::vector<float> cost;   // from the polygon's search position to the end
        std::vector<Vector3> pos;  // the polygon's search position: its portal toward the end
    };
    // Dijkstra outward from `end` (dense index) with the costs of Search, filling `t` (whose end
    // and include are set).
    void GrowTree(Tree& t, int end, const Vector3& endPos);
    // start..end down the tree, the first step chosen from where the start really is.
    void TreeCorridor(const Tree& t, int start, const Vector3& startPos, std::vector<dtPolyRef>& out) const;

    // Islands: which polygons reach which, per set of area flags (-1: not walkable with them).
    // Worked out once per set of flags.
    const std::vector<int>& Islands(unsigned short include);

private:
    struct Node {
        float g = 0, f = 0;
        Vector3 pos{0};
        int parent = -1;
        uint32_t stamp = 0;
        bool closed = false;
    };
    // Starts a search: nodes of earlier searches read as unvisited from now on.
    void NextStamp();
    const dtNavMesh* mesh_ = nullptr;
    std::vector<Node> nodes_;
    uint32_t stamp_ = 0;
    std::vector<std::pair<float, int>> heap_;
    std::vector<std::pair<unsigned short, std::vector<int>>> islands_;
};

}  // namespace engine::nav
