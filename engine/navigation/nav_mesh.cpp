/*
 * Passes the game's static queries on to the mesh of the current navigation system. The hit and
 * the path are emptied before the mesh is looked up, so without a system or mesh the caller gets
 * false and no leftovers from an earlier call.
 */
#include "engine/navigation/nav_mesh.h"

#include "engine/navigation/nav_mesh_instance.h"
#include "engine/navigation/navigation_system.h"

namespace engine {

NavMeshInstance* NavMesh::active() {
    NavigationSystem* s = NavigationSystem::Current();
    return s ? s->mesh() : nullptr;
}

bool NavMesh::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    NavMeshInstance* m = active();
    return m && m->SamplePosition(point, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    NavMeshInstance* m = active();
    return m && m->CalculatePath(source, target, areaMask, path);
}

MeshData NavMesh::DebugMesh() {
    NavMeshInstance* m = active();
    return m ? m->DebugMesh() : MeshData{};
}

}  // namespace engine
