#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/component_list.h"
#include "engine/render/mesh_library.h"

namespace engine {

void MeshRenderer::Describe(Schema<MeshRenderer>& s) {
    s.Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Field("isStatic", &MeshRenderer::isStatic);
}

Material& MeshRenderer::GetMaterial() {
    if (!instance_ || material.ptr != instance_) {
        instance_ = std::make_shared<Material>(sharedMaterial());
        material.ptr = instance_;
        material.name += material.name.empty() ? "" : " (instance)";
    }
    return *instance_;
}

const MeshData& MeshRenderer::meshData() const {
    auto* self = const_cast<MeshRenderer*>(this);
    if (meshId_ < 0 || !(meshSpec_ == mesh)) {
        self->meshId_ = MeshLibrary::Get().Find(mesh);
        self->meshSpec_ = mesh;
    }
    return MeshLibrary::Get().mesh(meshId_);
}

Bounds MeshRenderer::worldBounds() const {
    const Bounds& b = meshData().bounds;
    const Matrix4 m = gameObject().transform().localToWorldMatrix();
    const Vector3 c = Vector3(m * Vector4(b.center(), 1));
    const Vector3 e = b.size() * 0.5f;
    // Extent of the moved box along each world axis.
    const Vector3 ext = glm::abs(Vector3(m[0])) * e.x + glm::abs(Vector3(m[1])) * e.y + glm::abs(Vector3(m[2])) * e.z;
    return {c - ext, c + ext};
}

void MeshRenderer::OnEnable() { ComponentList<MeshRenderer>::Get().Add(this, listSlot_); }
void MeshRenderer::OnDisable() {
    ComponentList<MeshRenderer>::Get().Remove(listSlot_);
    visible_ = false;
}
MeshRenderer::~MeshRenderer() { ComponentList<MeshRenderer>::Get().Remove(listSlot_); }

}  // namespace engine
