/*
 * Turns a mesh description into an id in the shared MeshLibrary and keeps the CullList told of
 * what the renderer occupies. The id is cached beside mesh_ and must be looked up again when the
 * description changes. While enabled, the renderer sits in the list and watches its transform, so
 * a move or a new mesh marks its entry dirty.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/cull_list.h"
#include "engine/render/mesh_library.h"

namespace engine {

void MeshRenderer::Describe(Schema<MeshRenderer>& s) {
    s.Field("mesh", &MeshRenderer::mesh_)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Field("isStatic", &MeshRenderer::isStatic);
}

// Copies again once material points elsewhere, as after SetMaterial, so a tint never lands on the
// shared original.
Material& MeshRenderer::GetMaterial() {
    if (!instance_ || material.ptr != instance_) {
        instance_ = std::make_shared<Material>(sharedMaterial());
        material.ptr = instance_;
        material.name += material.name.empty() ? "" : " (instance)";
    }
    return *instance_;
}

void MeshRenderer::SetMesh(const MeshSpec& mesh) {
    mesh_ = mesh;
    meshId_ = MeshLibrary::Get().Find(mesh_);
    CullList::Get().MarkDirty(listSlot_);
}

int MeshRenderer::meshId() const {
    if (meshId_ < 0) meshId_ = MeshLibrary::Get().Find(mesh_);
    return meshId_;
}

const MeshData& MeshRenderer::meshData() const { return MeshLibrary::Get().mesh(meshId()); }

// Half sizes are weighted by the absolute matrix columns: a 2 x 1 x 4 box turned 90 degrees about
// y gets half extents (2, 0.5, 1).
Bounds MeshRenderer::worldBounds() const {
    const Bounds& b = meshData().bounds;
    const Matrix4 m = gameObject().transform().localToWorldMatrix();
    const Vector3 c = Vector3(m * Vector4(b.center(), 1));
    const Vector3 e = b.size() * 0.5f;
    // Extent of the moved box along each world axis.
    const Vector3 ext = glm::abs(Vector3(m[0])) * e.x + glm::abs(Vector3(m[1])) * e.y + glm::abs(Vector3(m[2])) * e.z;
    return {c - ext, c + ext};
}

void MeshRenderer::OnEnable() {
    // The loader writes the description straight into mesh_, so it is looked up again here.
    meshId_ = MeshLibrary::Get().Find(mesh_);
    CullList::Get().Add(this, listSlot_);
    transform().AddWatcher(this);
}

void MeshRenderer::Leave() {
    if (listSlot_ < 0) return;
    CullList::Get().Remove(listSlot_);
    transform().RemoveWatcher(this);
}

void MeshRenderer::OnDisable() {
    Leave();
    visible_ = false;
}

void MeshRenderer::OnTransformChanged(Transform&) { CullList::Get().MarkDirty(listSlot_); }

MeshRenderer::~MeshRenderer() { Leave(); }

}  // namespace engine
