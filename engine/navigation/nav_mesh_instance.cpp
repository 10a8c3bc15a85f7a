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

dtPolyRef NavMeshInstance::Impl::Nearest(const Vector3& p, const dtQueryFilter& filter, Vector3& onMesh) const {
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(nav::Ptr(p), nav::Ptr(extents), &filter, &ref, nav::Ptr(onMesh))))
        return 0;
    return ref;
}

NavMeshInstance::Impl::Corridor NavMeshInstance::Impl::FindCorridor(dtPolyRef start, dtPolyRef end, const Vector3& startPos,
                                                                    const Vector3& endPos, const dtQueryFilter& filter) {
    if (memoFrame != Time::frameCount) {
        memoFrame = Time::frameCount;
        memo.clear();
        arena.clear();
    }
    const Key key{start, end, filter.getIncludeFlags()};
    if (auto it = memo.find(key); it != memo.end()) {
        ++stats.memoHits;
        return it->second;
    }
    ++stats.searches;
    // The buffer holds every polygon, so a path is never cut short: a path that does not end in
    // `end` really cannot reach it.
    int count = 0;
    const dtStatus st = query->findPath(start, end, nav::Ptr(startPos), nav::Ptr(endPos), &filter, scratch.data(), &count,
                                        static_cast<int>(scratch.size()));
    Corridor c;
    c.offset = arena.size();
    if (dtStatusFailed(st) || count == 0) {
        scratch[0] = start;
        count = 1;
    }
    c.count = count;
    c.complete = scratch[count - 1] == end;
    arena.insert(arena.end(), scratch.begin(), scratch.begin() + count);
    memo.emplace(key, c);
    return c;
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
                                     NavMeshPath& out) {
    out.ClearCorners();
    const dtQueryFilter filter = Filter(areaMask);
    Vector3 end;
    const dtPolyRef endRef = Nearest(target, filter, end);
    if (!startRef || !endRef || !query->isValidPolyRef(startRef, &filter)) return false;
    const Corridor c = FindCorridor(startRef, endRef, startPos, end, filter);
    const dtPolyRef* polys = Polys(c);
    if (!c.complete) {
        // As close as the reachable part of the mesh gets to the target.
        query->closestPointOnPoly(polys[c.count - 1], nav::Ptr(end), nav::Ptr(end), nullptr);
    }
    Corners(startPos, end, polys, c.count, out.corners);
    out.status = c.complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

// ---- NavMeshInstance -----------------------------------------------------------------------

NavMeshInstance::NavMeshInstance(std::shared_ptr<const NavMeshData> data) : data_(std::move(data)), impl_(std::make_unique<Impl>()) {
    if (!data_) return;
    impl_->extents = data_->settings.queryExtents;
    impl_->mesh = nav::LoadTile(data_->tile);
    if (!impl_->mesh) return;
    // One search node per polygon: a search across the whole level never runs out of nodes, so an
    // unfinished search always means "unreachable". Detour indexes nodes with 16 bits.
    const int nodes = std::clamp(data_->polygonCount + 16, 64, 65535);
    impl_->query.reset(dtAllocNavMeshQuery());
    if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh.get(), nodes))) {
        impl_->query.reset();
        impl_->mesh.reset();
        return;
    }
    impl_->scratch.resize(static_cast<size_t>(std::max(1, data_->polygonCount)));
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
