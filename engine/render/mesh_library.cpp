/*
 * Builds each distinct mesh description once and hands out a small integer id for it. Find turns
 * the description into a byte key and, when that is new, builds the mesh, gives it UVs and appends
 * it. Ids are indexes into meshes_, so removing or reordering entries would break those already
 * handed out.
 */
#include "engine/render/mesh_library.h"

#include <cmath>
#include <cstring>

namespace engine {
namespace {
// Compares by bits, so 0.0 and -0.0 give different keys.
void Put(std::string& key, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    key.append(reinterpret_cast<const char*>(&bits), sizeof bits);
}
void Put(std::string& key, int i) { key.append(reinterpret_cast<const char*>(&i), sizeof i); }

// A field that shapes the mesh but is missing here would make different meshes share an id. Counts
// precede the lists to keep their boundaries unambiguous.
std::string KeyOf(const MeshSpec& s) {
    std::string key;
    Put(key, static_cast<int>(s.shape));
    Put(key, s.size.x), Put(key, s.size.y), Put(key, s.size.z);
    Put(key, s.taper.x), Put(key, s.taper.y);
    Put(key, s.segments), Put(key, s.resolution), Put(key, s.seed);
    Put(key, s.frequency);
    Put(key, static_cast<int>(s.heights.size()));
    for (float h : s.heights) Put(key, h);
    for (float f : {s.position.x, s.position.y, s.position.z, s.rotation.w, s.rotation.x, s.rotation.y, s.rotation.z})
        Put(key, f);
    Put(key, static_cast<int>(s.pieces.size()));
    for (const MeshPiece& p : s.pieces) {
        Put(key, static_cast<int>(p.shape));
        for (float f : {p.size.x, p.size.y, p.size.z, p.taper.x, p.taper.y, p.position.x, p.position.y, p.position.z,
                        p.rotation.w, p.rotation.x, p.rotation.y, p.rotation.z})
            Put(key, f);
        Put(key, p.segments);
    }
    return key;
}
}  // namespace

MeshLibrary& MeshLibrary::Get() {
    static MeshLibrary lib;
    return lib;
}

int MeshLibrary::Find(const MeshSpec& desc) {
    std::string key = KeyOf(desc);
    if (auto it = ids_.find(key); it != ids_.end()) return it->second;
    MeshData m = BuildMesh(desc);
    BoxProjectUvs(m);
    const int id = static_cast<int>(meshes_.size());
    meshes_.push_back(std::move(m));
    ids_.emplace(std::move(key), id);
    return id;
}

// Projects each triangle along the largest axis of its normal: (0.2, 0.9, 0.3) is mostly y, so u,
// v are x, z. Ties prefer y, then x. A vertex shared between triangles keeps the UV of the last
// one.
void BoxProjectUvs(MeshData& m) {
    m.uvs.resize(m.positions.size());
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
        const Vector3 n = glm::cross(m.positions[ib] - m.positions[ia], m.positions[ic] - m.positions[ia]);
        const Vector3 a = glm::abs(n);
        for (uint32_t i : {ia, ib, ic}) {
            const Vector3& p = m.positions[i];
            if (a.y >= a.x && a.y >= a.z) m.uvs[i] = {p.x, p.z};
            else if (a.x >= a.z) m.uvs[i] = {p.z, p.y};
            else m.uvs[i] = {p.x, p.y};
        }
    }
}

}  // namespace engine
