#pragma once
// Every distinct mesh description built once and kept for the life of the process: renderers with the same
// description share one mesh (and one GPU buffer per context), so figures of many parts stay cheap.
#include <deque>
#include <map>
#include <string>

#include "engine/mesh/mesh_data.h"
#include "engine/mesh/procedural_mesh.h"

namespace engine {

class MeshLibrary {
public:
    static MeshLibrary& Get();
    // The id of the mesh for `desc`, building it on first use.
    int Find(const MeshSpec& desc);
    // Its triangles; uvs are replaced by a box projection in metres (texture detail keeps its size
    // whatever the shape's size).
    const MeshData& mesh(int id) const { return meshes_[static_cast<size_t>(id)]; }
    int count() const { return static_cast<int>(meshes_.size()); }

private:
    std::map<std::string, int> ids_;
    std::deque<MeshData> meshes_;  // stable addresses
};

// Planar texture coordinates from positions, projected along each triangle's main normal axis.
void BoxProjectUvs(MeshData& m);

}  // namespace engine
