#include "engine/navigation/nav_mesh_instance.h"

#include <algorithm>
#include <cmath>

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
    void process(const dtMeshTile*, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            Vector3 closest;
            if (dtStatusFailed(q_.closestPointOnPoly(refs[i], nav::Ptr(p_), nav::Ptr(closest), nullptr))) continue;
            const float d = glm::distance(closest, p_);
            if (d < best) {
                best = d;
                ref = refs[i];
                point = closest;
                area = polys[i]->getArea();
            }
        }
    }
    float best = std::numeric_limits<float>::infinity();
    dtPolyRef ref = 0;
    Vector3 point{0};
    int area = 0;

private:
    const dtNavMeshQuery& q_;
    Vector3 p_;
};

}  // namespace

dtQueryFilter NavMeshInstance::Impl::Filter(int areaMask) const {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
    return f;
}

dtPolyRef NavMeshInstance::Impl::Nearest(const Vector3& p, const dtQueryFilter& filter, Vector3& onMesh) {
    if (nearestFrame != Time::frameCount) {
        nearestFrame = Time::frameCount;
        nearest.clear();
    }
    const NearestKey key{p.x, p.y, p.z, filter.getIncludeFlags()};
    if (auto it = nearest.find(key); it != nearest.end()) {
        onMesh = it->second.second;
        return it->second.first;
    }
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(nav::Ptr(p), nav::Ptr(extents), &filter, &ref, nav::Ptr(onMesh)))) ref = 0;
    // Bounded: a frame of a big horde asks about a few hundred points.
    if (nearest.size() < 4096) nearest.emplace(key, std::make_pair(ref, onMesh));
    return ref;
}

NavMeshInstance::Impl::Corridor NavMeshInstance::Impl::FindCorridor(dtPolyRef start, dtPolyRef end, const Vector3& startPos,
                                                                    const Vector3& endPos, const dtQueryFilter& filter) {
    if (memoFrame != Time::frameCount) {
        memoFrame = Time::frameCount;
        memo.clear();
        arena.clear();
        trees.clear();
        searchesToward.clear();
        nearestInIsland.clear();
    }
    const unsigned short include = filter.getIncludeFlags();
    const Key key{start, end, include, startPos.x, startPos.y, startPos.z};
    if (auto it = memo.find(key); it != memo.end()) {
        ++stats.memoHits;
        return it->second;
    }
    Corridor c;
    c.offset = arena.size();
    const int si = Index(start), ei = Index(end);
    const std::vector<int>& island = Islands(include);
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
    c.complete = scratch.back() == end;
    arena.insert(arena.end(), scratch.begin(), scratch.end());
    memo.emplace(key, c);
    return c;
}

void NavMeshInstance::Impl::Reach(int si, int ei, const Vector3& startPos, const Vector3& endPos, unsigned short include,
                                  std::vector<dtPolyRef>& out) {
    const dtPolyRef end = refs[static_cast<size_t>(ei)];
    Tree* tree = nullptr;
    for (Tree& t : trees)
        if (t.end == end && t.include == include) tree = &t;
    if (!tree && ++searchesToward[uint64_t(end) << 16 | include] > kSearchesBeforeTree) {
        trees.push_back(Tree{end, include, endPos, {}, {}, {}});
        tree = &trees.back();
        GrowTree(*tree, ei, endPos);
    }
    if (tree && tree->next[static_cast<size_t>(si)] != -2) {
        ++stats.treeAnswers;
        TreeCorridor(*tree, si, startPos, out);
        return;
    }
    ++stats.searches;
    if (!Search(si, ei, startPos, endPos, include, out)) out.assign(1, refs[static_cast<size_t>(si)]);
}

const std::vector<int>& NavMeshInstance::Impl::Islands(unsigned short include) {
    for (auto& [islandFlags, labels] : islands)
        if (islandFlags == include) return labels;
    std::vector<int> labels(refs.size(), -1);
    std::vector<int> stack;
    int next = 0;
    for (size_t s = 0; s < refs.size(); ++s) {
        if (labels[s] >= 0 || !(flags[s] & include)) continue;
        labels[s] = next;
        stack.assign(1, static_cast<int>(s));
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            for (uint32_t k = firstEdge[static_cast<size_t>(i)]; k < firstEdge[static_cast<size_t>(i) + 1]; ++k) {
                const uint32_t j = edges[k].to;
                if (labels[j] >= 0 || !(flags[j] & include)) continue;
                labels[j] = next;
                stack.push_back(static_cast<int>(j));
            }
        }
        ++next;
    }
    islands.emplace_back(include, std::move(labels));
    return islands.back().second;
}

int NavMeshInstance::Impl::NearestInIsland(int island, const Vector3& p, unsigned short include, Vector3& onMesh) {
    for (const auto& n : nearestInIsland)
        if (n.island == island && n.include == include && n.target == p) {
            onMesh = n.point;
            return n.poly;
        }
    const std::vector<int>& labels = Islands(include);
    float best = std::numeric_limits<float>::infinity();
    int bestPoly = -1;
    for (size_t i = 0; i < refs.size(); ++i) {
        if (labels[i] != island) continue;
        // Polygons whose box is farther than the best so far cannot hold a nearer point.
        const Bounds& b = polyBounds[i];
        const Vector3 q = glm::clamp(p, b.min, b.max);
        if (glm::distance(q, p) >= best) continue;
        Vector3 closest;
        if (dtStatusFailed(query->closestPointOnPoly(refs[i], nav::Ptr(p), nav::Ptr(closest), nullptr))) continue;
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

void NavMeshInstance::Impl::BuildGraph() {
    const dtNavMesh& nav = *mesh;
    tileBase.assign(static_cast<size_t>(nav.getMaxTiles()), 0);
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        tileBase[static_cast<size_t>(t)] = static_cast<uint32_t>(refs.size());
        const dtMeshTile* tile = nav.getTile(t);
        if (!tile || !tile->header) continue;
        const dtPolyRef base = nav.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            refs.push_back(base | static_cast<dtPolyRef>(i));
            flags.push_back(poly.getType() == DT_POLYTYPE_GROUND ? poly.flags : 0);
            // Box of the polygon with its height detail (which strays from the corners by the
            // detail error at most).
            Bounds b;
            b.min = b.max = nav::Vec(&tile->verts[poly.verts[0] * 3]);
            for (int k = 1; k < poly.vertCount; ++k) b.Encapsulate(nav::Vec(&tile->verts[poly.verts[k] * 3]));
            const dtPolyDetail& pd = tile->detailMeshes[i];
            for (unsigned k = 0; k < pd.vertCount; ++k) b.Encapsulate(nav::Vec(&tile->detailVerts[(pd.vertBase + k) * 3]));
            polyBounds.push_back(b);
        }
    }
    firstEdge.assign(refs.size() + 1, 0);
    for (size_t i = 0; i < refs.size(); ++i) {
        firstEdge[i] = static_cast<uint32_t>(edges.size());
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        nav.getTileAndPolyByRefUnsafe(refs[i], &tile, &poly);
        for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
            const dtLink& link = tile->links[l];
            const int to = Index(link.ref);
            if (to < 0 || link.edge >= poly->vertCount) continue;
            const float* a = &tile->verts[poly->verts[link.edge] * 3];
            const float* b = &tile->verts[poly->verts[(link.edge + 1) % poly->vertCount] * 3];
            // A link across a tile border covers part of the edge (bmin..bmax in 255ths).
            float t0 = 0, t1 = 1;
            if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) {
                t0 = static_cast<float>(link.bmin) / 255;
                t1 = static_cast<float>(link.bmax) / 255;
            }
            const Vector3 va = nav::Vec(a), vb = nav::Vec(b);
            edges.push_back({static_cast<uint32_t>(to), va + (vb - va) * ((t0 + t1) * 0.5f)});
        }
    }
    firstEdge[refs.size()] = static_cast<uint32_t>(edges.size());
    nodes.assign(refs.size(), Node{});
}

int NavMeshInstance::Impl::Index(dtPolyRef ref) const {
    unsigned int salt = 0, it = 0, ip = 0;
    mesh->decodePolyId(ref, salt, it, ip);
    if (it >= tileBase.size()) return -1;
    const size_t i = tileBase[it] + ip;
    return i < refs.size() && refs[i] == ref ? static_cast<int>(i) : -1;
}

bool NavMeshInstance::Impl::Search(int start, int end, const Vector3& startPos, const Vector3& endPos,
                                   unsigned short include, std::vector<dtPolyRef>& out) {
    // Detour's heuristic: a shade under the straight-line distance, so the first path found to
    // the end is as short as the portal midpoints allow.
    constexpr float kH = 0.999f;
    if (++stamp == 0) {  // wrapped: every node looks fresh again
        for (Node& n : nodes) n.stamp = 0;
        stamp = 1;
    }
    auto fresh = [&](int i) -> Node& {
        Node& n = nodes[static_cast<size_t>(i)];
        if (n.stamp != stamp) n = Node{0, 0, Vector3(0), -1, stamp, false};
        return n;
    };
    auto cmp = [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first > b.first; };
    heap.clear();
    Node& s0 = fresh(start);
    s0.pos = startPos;
    s0.f = glm::distance(startPos, endPos) * kH;
    heap.push_back({s0.f, start});
    int best = start;
    float bestH = s0.f;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), cmp);
        const auto [f, i] = heap.back();
        heap.pop_back();
        Node& n = nodes[static_cast<size_t>(i)];
        if (n.closed || f > n.f) continue;  // a stale entry
        n.closed = true;
        if (i == end) {
            best = end;
            break;
        }
        for (uint32_t e = firstEdge[static_cast<size_t>(i)]; e < firstEdge[static_cast<size_t>(i) + 1]; ++e) {
            const Edge& edge = edges[e];
            const int j = static_cast<int>(edge.to);
            if (j == n.parent || !(flags[edge.to] & include)) continue;
            Node& m = fresh(j);
            const bool firstVisit = m.parent < 0 && j != start;
            // A polygon's search position is the portal it is entered by on the best route so far
            // (Detour keeps the first one, which on a big polygon can be far off the way).
            const Vector3 pos = edge.mid;
            float g = n.g + glm::distance(n.pos, pos);
            float h = 0;
            if (j == end)
                g += glm::distance(pos, endPos);
            else
                h = glm::distance(pos, endPos) * kH;
            if (!firstVisit && g + h >= m.f) continue;
            m.pos = pos;
            m.g = g;
            m.f = g + h;
            m.parent = i;
            m.closed = false;
            heap.push_back({m.f, j});
            std::push_heap(heap.begin(), heap.end(), cmp);
            if (h < bestH) {
                bestH = h;
                best = j;
            }
        }
    }
    out.clear();
    for (int i = best; i >= 0; i = nodes[static_cast<size_t>(i)].parent) {
        out.push_back(refs[static_cast<size_t>(i)]);
        if (out.size() > refs.size()) return false;  // a loop would be a bug: fail safe
    }
    std::reverse(out.begin(), out.end());
    return true;
}

void NavMeshInstance::Impl::GrowTree(Tree& t, int end, const Vector3& endPos) {
    ++stats.trees;
    // Dijkstra outward from the end with the same costs as Search (links run both ways).
    t.next.assign(refs.size(), -2);
    t.cost.assign(refs.size(), 0);
    t.pos.assign(refs.size(), endPos);
    if (++stamp == 0) {
        for (Node& n : nodes) n.stamp = 0;
        stamp = 1;
    }
    auto cmp = [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first > b.first; };
    heap.clear();
    Node& e = nodes[static_cast<size_t>(end)];
    e = Node{0, 0, endPos, -1, stamp, false};
    t.next[static_cast<size_t>(end)] = -1;
    heap.push_back({0, end});
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), cmp);
        const auto [g, i] = heap.back();
        heap.pop_back();
        Node& n = nodes[static_cast<size_t>(i)];
        if (n.closed || g > n.g) continue;
        n.closed = true;
        for (uint32_t k = firstEdge[static_cast<size_t>(i)]; k < firstEdge[static_cast<size_t>(i) + 1]; ++k) {
            const Edge& edge = edges[k];
            const int j = static_cast<int>(edge.to);
            if (!(flags[edge.to] & t.include)) continue;
            Node& m = nodes[static_cast<size_t>(j)];
            const bool firstVisit = m.stamp != stamp;
            if (firstVisit) m = Node{0, 0, edge.mid, -1, stamp, false};
            const float cost = n.g + glm::distance(n.pos, edge.mid);
            if (!firstVisit && (m.closed || cost >= m.g)) continue;
            m.pos = edge.mid;
            m.g = cost;
            m.parent = i;
            t.next[static_cast<size_t>(j)] = i;
            t.cost[static_cast<size_t>(j)] = cost;
            t.pos[static_cast<size_t>(j)] = edge.mid;
            heap.push_back({cost, j});
            std::push_heap(heap.begin(), heap.end(), cmp);
        }
    }
}

void NavMeshInstance::Impl::TreeCorridor(const Tree& t, int start, const Vector3& startPos,
                                         std::vector<dtPolyRef>& out) const {
    out.clear();
    out.push_back(refs[static_cast<size_t>(start)]);
    const int end = t.next.empty() ? -1 : Index(t.end);
    if (start == end) return;
    // The tree's own way out of the start polygon is best from its search position; from here,
    // another neighbour may be nearer.
    int first = t.next[static_cast<size_t>(start)];
    float best = std::numeric_limits<float>::infinity();
    for (uint32_t k = firstEdge[static_cast<size_t>(start)]; k < firstEdge[static_cast<size_t>(start) + 1]; ++k) {
        const Edge& e = edges[k];
        const int j = static_cast<int>(e.to);
        if (t.next[e.to] == -2 || !(flags[e.to] & t.include)) continue;
        const float c = glm::distance(startPos, e.mid) +
                        (j == end ? glm::distance(e.mid, t.endPos) : glm::distance(e.mid, t.pos[e.to]) + t.cost[e.to]);
        if (c < best) {
            best = c;
            first = j;
        }
    }
    for (int i = first; i >= 0 && out.size() <= refs.size(); i = t.next[static_cast<size_t>(i)])
        out.push_back(refs[static_cast<size_t>(i)]);
}

void NavMeshInstance::Impl::Corners(const Vector3& startPos, const Vector3& endPos, const dtPolyRef* polys, int count,
                                    std::vector<Vector3>& out) {
    out.clear();
    // A straight path has at most one corner per portal, plus its two ends.
    const int maxCorners = count + 2;
    straight.resize(static_cast<size_t>(maxCorners) * 3);
    int n = 0;
    if (dtStatusFailed(query->findStraightPath(nav::Ptr(startPos), nav::Ptr(endPos), polys, count, straight.data(), nullptr,
                                               nullptr, &n, maxCorners)) ||
        n == 0) {
        out = {startPos, endPos};
        return;
    }
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(nav::Vec(&straight[static_cast<size_t>(i) * 3]));
}

bool NavMeshInstance::Impl::PathFrom(dtPolyRef startRef, const Vector3& startPos, const Vector3& target, int areaMask,
                                     NavMeshPath& out, bool corners) {
    out.ClearCorners();
    const dtQueryFilter filter = Filter(areaMask);
    Vector3 end;
    const dtPolyRef endRef = Nearest(target, filter, end);
    if (!startRef || !endRef || !query->isValidPolyRef(startRef, &filter)) return false;
    const Corridor c = FindCorridor(startRef, endRef, startPos, end, filter);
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

NavMeshInstance::NavMeshInstance(std::shared_ptr<const NavMeshData> data) : data_(std::move(data)), impl_(std::make_unique<Impl>()) {
    if (!data_) return;
    impl_->extents = data_->settings.queryExtents;
    impl_->mesh = nav::LoadTiles(*data_);
    if (!impl_->mesh) return;
    // Paths are searched by Search below; Detour's query only walks locally (nearest polygons,
    // straight paths, sliding along the surface).
    const int nodes = 2048;
    impl_->query.reset(dtAllocNavMeshQuery());
    if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh.get(), nodes))) {
        impl_->query.reset();
        impl_->mesh.reset();
        return;
    }
    impl_->BuildGraph();
}

NavMeshInstance::~NavMeshInstance() = default;

bool NavMeshInstance::valid() const { return impl_->mesh && impl_->query; }

const NavMeshInstance::Stats& NavMeshInstance::stats() const { return impl_->stats; }

bool NavMeshInstance::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = NavMeshHit{};
    if (!valid() || !(maxDistance >= 0) || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return false;
    const dtQueryFilter filter = impl_->Filter(areaMask);
    // Detour's box search: a tiny margin so that a point exactly maxDistance away is inside.
    const float r = std::min(maxDistance, 1e5f) + 1e-4f;
    const Vector3 box(r, r, r);
    NearestQuery q(*impl_->query, point);
    impl_->query->queryPolygons(nav::Ptr(point), nav::Ptr(box), &filter, &q);
    if (!q.ref || q.best > maxDistance + 1e-4f) return false;
    hit.hit = true;
    hit.position = q.point;
    hit.distance = q.best;
    hit.mask = 1 << q.area;
    return true;
}

bool NavMeshInstance::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    if (!valid()) return false;
    const dtQueryFilter filter = impl_->Filter(areaMask);
    Vector3 start;
    const dtPolyRef startRef = impl_->Nearest(source, filter, start);
    if (!startRef) return false;
    return impl_->PathFrom(startRef, start, target, areaMask, path);
}

MeshData NavMeshInstance::DebugMesh() const {
    MeshData out;
    if (!valid()) return out;
    const dtNavMesh& nav = *impl_->mesh;
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const dtPolyDetail& pd = tile->detailMeshes[i];
            for (int j = 0; j < pd.triCount; ++j) {
                const unsigned char* tri = &tile->detailTris[(pd.triBase + static_cast<unsigned>(j)) * 4];
                Vector3 v[3];
                for (int k = 0; k < 3; ++k) {
                    const float* p = tri[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[tri[k]] * 3]
                                         : &tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3];
                    v[k] = nav::Vec(p);
                }
                out.AddTriangle(v[0], v[1], v[2], {0, 1, 0});
            }
        }
    }
    out.RecomputeBounds();
    return out;
}

}  // namespace engine
