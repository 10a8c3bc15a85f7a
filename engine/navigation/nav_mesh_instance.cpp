/*
 * Answers nearest-point and path queries on a live Detour mesh. The constructor loads the tiles,
 * the query object and the polygon graph, and the public queries check valid() before touching
 * them. A path query snaps both ends to the mesh with Nearest, gets a list of polygons from
 * FindCorridor, and has Corners turn that list into points. Results are kept in tables that are
 * emptied by the first call of a new frame, so path queries change shared state and must not run
 * at the same time on several threads.
 */
#include "engine/navigation/nav_mesh_instance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/navigation/nav_mesh_instance_impl.h"

namespace engine {
namespace {

// Nearest point by straight-line distance over every polygon in the box (Detour's own nearest
// search prefers a polygon under the point over a closer one beside it, which is right for path
// ends but not for "the nearest point within this radius").
class NearestQuery : public dtPolyQuery {
public:
    NearestQuery(const dtNavMeshQuery& q, const Vector3& p) : q_(q), p_(p) {}
    // Detour may deliver the polygons in several batches, so the best result lives in members and
    // carries over between calls.
    void process(const dtMeshTile*, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            Vector3 closest;
            if (dtStatusFailed(q_.closestPointOnPoly(refs[i], nav::Ptr(p_), nav::Ptr(closest), nullptr))) continue;
            const float d = glm::distance(closest, p_);
            // Strictly nearer, so the first polygon wins a tie, for example on a shared edge.
            if (d < best) {
                best = d;
                ref = refs[i];
                point = closest;
                area = polys[i]->getArea();
            }
        }
    }
    float best = std::numeric_limits<float>::infinity();
    // Stays 0 when no polygon was found.
    dtPolyRef ref = 0;
    Vector3 point{0};
    int area = 0;

private:
    const dtNavMeshQuery& q_;
    Vector3 p_;
};

}  // namespace

// Detour's flags are 16 bits wide, so only the low 16 bits of the mask count. A mask of -1 admits
// a polygon with any flag set, and 0 admits none.
dtQueryFilter NavMeshInstance::Impl::Filter(int areaMask) const {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
    return f;
}

// onMesh is meaningful only when the returned reference is not 0.
dtPolyRef NavMeshInstance::Impl::Nearest(const Vector3& p, const dtQueryFilter& filter, Vector3& onMesh) {
    if (nearestFrame != Time::frameCount) {
        nearestFrame = Time::frameCount;
        nearest.clear();
    }
    // The match is on exact coordinates, and the flags are part of the key because another area
    // mask may give another polygon.
    const NearestKey key{p.x, p.y, p.z, filter.getIncludeFlags()};
    if (auto it = nearest.find(key); it != nearest.end()) {
        onMesh = it->second.second;
        return it->second.first;
    }
    dtPolyRef ref = 0;
    // A failure is remembered as 0 too, so a point away from the mesh is not searched again this
    // frame.
    if (dtStatusFailed(query->findNearestPoly(nav::Ptr(p), nav::Ptr(extents), &filter, &ref, nav::Ptr(onMesh))))
        ref = 0;
    // Bounded: a frame of a big horde asks about a few hundred points.
    if (nearest.size() < 4096) nearest.emplace(key, std::make_pair(ref, onMesh));
    return ref;
}

// The result holds an offset rather than a pointer, because arena may move as it grows. It is good
// only until the first call of a later frame empties arena.
NavMeshInstance::Impl::Corridor NavMeshInstance::Impl::FindCorridor(dtPolyRef start, dtPolyRef end,
                                                                    const Vector3& startPos, const Vector3& endPos,
                                                                    const dtQueryFilter& filter) {
    // These are emptied together: memo entries hold offsets into arena, so clearing one without
    // the other would leave them pointing at the wrong polygons.
    if (memoFrame != Time::frameCount) {
        memoFrame = Time::frameCount;
        memo.clear();
        arena.clear();
        trees.clear();
        searchesToward.clear();
        nearestInIsland.clear();
    }
    const unsigned short include = filter.getIncludeFlags();
    // endPos is not part of the key: a second question from the same start to another point in the
    // same end polygon gets the first one's corridor.
    const Key key{start, end, include, startPos.x, startPos.y, startPos.z};
    if (auto it = memo.find(key); it != memo.end()) {
        ++stats.memoHits;
        return it->second;
    }
    Corridor c;
    c.offset = arena.size();
    const int si = graph.Index(start), ei = graph.Index(end);
    const std::vector<int>& island = graph.Islands(include);
    // Without a usable graph entry for either end there is nothing to search, and the corridor is
    // the start polygon alone.
    if (si < 0 || ei < 0 || island[static_cast<size_t>(si)] < 0) {
        scratch.assign(1, start);
    } else if (island[static_cast<size_t>(si)] == island[static_cast<size_t>(ei)]) {
        Reach(si, ei, startPos, endPos, include, scratch);
    } else {
        // Unreachable: toward the point of the start's island nearest the target, which every
        // zombie on that island shares (a search for the unreachable polygon itself would comb
        // the whole island each time).
        Vector3 goalPos;
        const int goal = NearestInIsland(island[static_cast<size_t>(si)], endPos, include, goalPos);
        Reach(si, goal, startPos, goalPos, include, scratch);
    }
    c.count = static_cast<int>(scratch.size());
    // Completeness is read off the last polygon, so scratch must not be empty here. A corridor of
    // only the start polygon is complete just when start and end are the same.
    c.complete = scratch.back() == end;
    arena.insert(arena.end(), scratch.begin(), scratch.end());
    memo.emplace(key, c);
    return c;
}

// Only questions that missed the memo get here, so identical repeats do not count toward growing a
// tree.
void NavMeshInstance::Impl::Reach(int si, int ei, const Vector3& startPos, const Vector3& endPos,
                                  unsigned short include, std::vector<dtPolyRef>& out) {
    const dtPolyRef end = graph.refs[static_cast<size_t>(ei)];
    nav::NavGraph::Tree* tree = nullptr;
    for (nav::NavGraph::Tree& t : trees)
        if (t.end == end && t.include == include) tree = &t;
    // The end polygon is shifted to leave the low 16 bits for the flags. With kSearchesBeforeTree
    // at 8, the first eight questions are searched singly and the ninth grows the tree.
    if (!tree && ++searchesToward[uint64_t(end) << 16 | include] > kSearchesBeforeTree) {
        trees.push_back(nav::NavGraph::Tree{end, include, endPos, {}, {}, {}});
        // Taken after push_back, which may move the earlier trees.
        tree = &trees.back();
        ++stats.trees;
        graph.GrowTree(*tree, ei, endPos);
    }
    // -2 marks a polygon the tree did not reach; such a start falls through to a search of its
    // own.
    if (tree && tree->next[static_cast<size_t>(si)] != -2) {
        ++stats.treeAnswers;
        graph.TreeCorridor(*tree, si, startPos, out);
        return;
    }
    ++stats.searches;
    // A failed search still yields the start polygon, since FindCorridor reads the last element of
    // the list.
    if (!graph.Search(si, ei, startPos, endPos, include, out)) out.assign(1, graph.refs[static_cast<size_t>(si)]);
}

// Labels, references and boxes share one index per polygon, and that index is what is returned.
int NavMeshInstance::Impl::NearestInIsland(int island, const Vector3& p, unsigned short include, Vector3& onMesh) {
    for (const auto& n : nearestInIsland)
        if (n.island == island && n.include == include && n.target == p) {
            onMesh = n.point;
            return n.poly;
        }
    const std::vector<int>& labels = graph.Islands(include);
    float best = std::numeric_limits<float>::infinity();
    int bestPoly = -1;
    for (size_t i = 0; i < graph.refs.size(); ++i) {
        if (labels[i] != island) continue;
        // Polygons whose box is farther than the best so far cannot hold a nearer point.
        const Bounds& b = graph.polyBounds[i];
        // The nearest point of the box gives a lower bound for the polygon: with the box ending at
        // x = 4 and p at x = 10 the polygon is at least 6 away, so a best of 5 rules it out
        // without asking Detour. Inside the box the bound is 0.
        const Vector3 q = glm::clamp(p, b.min, b.max);
        if (glm::distance(q, p) >= best) continue;
        Vector3 closest;
        if (dtStatusFailed(query->closestPointOnPoly(graph.refs[i], nav::Ptr(p), nav::Ptr(closest), nullptr))) continue;
        const float d = glm::distance(closest, p);
        if (d < best) {
            best = d;
            bestPoly = static_cast<int>(i);
            onMesh = closest;
        }
    }
    nearestInIsland.push_back({island, include, p, bestPoly, onMesh});
    return bestPoly;
}

void NavMeshInstance::Impl::Corners(const Vector3& startPos, const Vector3& endPos, const dtPolyRef* polys, int count,
                                    std::vector<Vector3>& out) {
    out.clear();
    // A straight path has at most one corner per portal, plus its two ends.
    const int maxCorners = count + 2;
    // Three floats per corner. The buffer is a member so that its memory is reused between
    // queries.
    straight.resize(static_cast<size_t>(maxCorners) * 3);
    int n = 0;
    if (dtStatusFailed(query->findStraightPath(nav::Ptr(startPos), nav::Ptr(endPos), polys, count, straight.data(),
                                               nullptr, nullptr, &n, maxCorners)) ||
        n == 0) {
        // If Detour gives no corners, the path falls back to one straight segment between the
        // ends.
        out = {startPos, endPos};
        return;
    }
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(nav::Vec(&straight[static_cast<size_t>(i) * 3]));
}

bool NavMeshInstance::Impl::PathFrom(dtPolyRef startRef, const Vector3& startPos, const Vector3& target, int areaMask,
                                     NavMeshPath& out, bool corners) {
    // Cleared first, so that a false return leaves the path empty and its status Invalid.
    out.ClearCorners();
    const dtQueryFilter filter = Filter(areaMask);
    Vector3 end;
    const dtPolyRef endRef = Nearest(target, filter, end);
    // The start may come from a caller that has held it for a while, so it is checked against both
    // the mesh and this query's filter.
    if (!startRef || !endRef || !query->isValidPolyRef(startRef, &filter)) return false;
    const Corridor c = FindCorridor(startRef, endRef, startPos, end, filter);
    // Points into arena, so it must not be used after another FindCorridor call.
    const dtPolyRef* polys = Polys(c);
    if (corners) {
        // A partial path ends as close as the reachable part of the mesh gets to the target.
        if (!c.complete) query->closestPointOnPoly(polys[c.count - 1], nav::Ptr(end), nav::Ptr(end), nullptr);
        Corners(startPos, end, polys, c.count, out.corners);
    }
    out.status = c.complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

// ---- NavMeshInstance -----------------------------------------------------------------------

NavMeshInstance::NavMeshInstance(std::shared_ptr<const NavMeshData> data)
    : data_(std::move(data)), impl_(std::make_unique<Impl>()) {
    // Each early return leaves valid() false. Callers must check it before data() or
    // polygonCount(), which dereference data_ even when it is null.
    if (!data_) return;
    impl_->extents = data_->settings.queryExtents;
    impl_->mesh = nav::LoadTiles(*data_);
    if (!impl_->mesh) return;
    // Paths are searched by Search below; Detour's query only walks locally (nearest polygons,
    // straight paths, sliding along the surface).
    const int nodes = 2048;
    impl_->query.reset(dtAllocNavMeshQuery());
    if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh.get(), nodes))) {
        // Both are dropped together, so a mesh without a working query is never kept.
        impl_->query.reset();
        impl_->mesh.reset();
        return;
    }
    impl_->graph.Build(*impl_->mesh);
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
NavMeshInstance::~NavMeshInstance() = default;

bool NavMeshInstance::valid() const { return impl_->mesh && impl_->query; }

const NavMeshInstance::Stats& NavMeshInstance::stats() const { return impl_->stats; }

bool NavMeshInstance::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = NavMeshHit{};
    // Written as a negation so that a NaN distance is refused along with negative ones.
    if (!valid() || !(maxDistance >= 0) || !std::isfinite(point.x) || !std::isfinite(point.y) ||
        !std::isfinite(point.z))
        return false;
    const dtQueryFilter filter = impl_->Filter(areaMask);
    // Detour's box search: a tiny margin so that a point exactly maxDistance away is inside.
    const float r = std::min(maxDistance, 1e5f) + 1e-4f;
    const Vector3 box(r, r, r);
    NearestQuery q(*impl_->query, point);
    impl_->query->queryPolygons(nav::Ptr(point), nav::Ptr(box), &filter, &q);
    // The search box is a cube and reaches past the radius in its corners: for 2 metres, a point
    // 1.9 away in both x and z is inside the box but about 2.69 metres off.
    if (!q.ref || q.best > maxDistance + 1e-4f) return false;
    hit.hit = true;
    hit.position = q.point;
    hit.distance = q.best;
    hit.mask = 1 << q.area;
    return true;
}

// The path starts at the mesh point nearest source, not at source itself.
bool NavMeshInstance::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    if (!valid()) return false;
    const dtQueryFilter filter = impl_->Filter(areaMask);
    Vector3 start;
    const dtPolyRef startRef = impl_->Nearest(source, filter, start);
    if (!startRef) return false;
    return impl_->PathFrom(startRef, start, target, areaMask, path);
}

// An invalid instance gives an empty mesh.
MeshData NavMeshInstance::DebugMesh() const {
    MeshData out;
    if (!valid()) return out;
    nav::ForEachTile(*impl_->mesh, [&](const dtMeshTile& tile) {
        nav::ForEachGroundPolygon(tile, [&](int i, const dtPoly&) {
            nav::ForEachDetailTriangle(tile, i, [&](const Vector3& a, const Vector3& b, const Vector3& c) {
                out.AddTriangle(a, b, c, {0, 1, 0});
            });
        });
    });
    out.RecomputeBounds();
    return out;
}

}  // namespace engine
