#pragma once
// The game's view of the active navigation mesh (the one of the scene being played). Every call
// is quiet and answers "nothing there" when the scene has no mesh.
#include <string>

#include "engine/mesh/mesh_data.h"
#include "engine/navigation/nav_mesh_hit.h"
#include "engine/navigation/nav_mesh_path.h"

namespace engine {

class NavMeshInstance;

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // The nearest mesh point within maxDistance metres (straight line) of `point`.
    static bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask);
    // A one-off path between the mesh points nearest `source` and `target`.
    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
    // The walkable surface as triangles, for debug drawing; empty without a mesh.
    static MeshData DebugMesh();

    // The active mesh of the current engine, or null.
    static NavMeshInstance* active();
};

}  // namespace engine
