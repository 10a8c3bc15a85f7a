#pragma once
// A baked mesh made live for queries on the game thread: nearest points, one-off paths (with a
// per-frame memo), the debug mesh. The navigation system owns the active one; NavMesh is the
// game's view of it.
#include <cstdint>
#include <memory>

#include "engine/mesh/mesh_data.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/navigation/nav_mesh_hit.h"
#include "engine/navigation/nav_mesh_path.h"

namespace engine {

class NavMeshInstance {
public:
    // Check valid(): Detour may refuse bytes it cannot read.
    explicit NavMeshInstance(std::shared_ptr<const NavMeshData> data);
    ~NavMeshInstance();
    NavMeshInstance(const NavMeshInstance&) = delete;
    NavMeshInstance& operator=(const NavMeshInstance&) = delete;

    bool valid() const;
    const NavMeshData& data() const { return *data_; }
    const std::shared_ptr<const NavMeshData>& shared() const { return data_; }
    int polygonCount() const { return data_->polygonCount; }

    // The nearest mesh point within maxDistance metres (straight-line) of `point` on the areas of
    // areaMask; false and hit.hit false when there is none.
    bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) const;
    // A path from the mesh point nearest `source` to the one nearest `target` (each searched within
    // the settings' queryExtents). False, and status Invalid, when either has no mesh near it.
    bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);

    // The walkable surface as triangles (its height detail), facing up.
    MeshData DebugMesh() const;

    // Path searches run and memo answers given, for benchmarks and tests.
    struct Stats {
        uint64_t searches = 0;  // A* from a start polygon
        uint64_t trees = 0;     // searches outward from a much-asked-for end polygon
        uint64_t treeAnswers = 0;
        uint64_t memoHits = 0;
    };
    const Stats& stats() const;

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::shared_ptr<const NavMeshData> data_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
