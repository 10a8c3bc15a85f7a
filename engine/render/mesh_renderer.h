#pragma once
// Draws a procedural mesh with a material at its object's transform.
//
//   {"type": "MeshRenderer", "mesh": {"shape": "box", "size": [2, 1, 4]},
//    "material": "barn_wood", "isStatic": true}
//
// Static renderers present when a scene loads are merged per material into a few big buffers (they
// must not move afterwards; switching one off or changing its material still works).
#include <memory>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/data/asset.h"
#include "engine/data/schema.h"
#include "engine/mesh/procedural_mesh.h"
#include "engine/render/material.h"

namespace engine {

class MeshRenderer : public Component, public TransformWatcher {
public:
    Asset<Material> material;  // null: the default white material
    bool castShadows = true;
    bool receiveShadows = true;
    bool isStatic = false;  // level geometry: batched at scene load

    static void Describe(Schema<MeshRenderer>& s);

    // The shape drawn. Replaced through SetMesh, so culling hears of it.
    const MeshSpec& mesh() const { return mesh_; }
    void SetMesh(const MeshSpec& mesh);

    // Seen by some camera in the last rendered frame (computed by culling, also without graphics).
    bool isVisible() const { return visible_; }

    // The material drawn with (the default one when none is set).
    const Material& sharedMaterial() const { return material ? *material : *DefaultMaterial(); }
    // Replaces the material (a skin, a highlight), shared with whoever else uses it.
    void SetMaterial(const Asset<Material>& m) { material = m; }
    // This renderer's own copy of its material, made on first use, for tints that must not touch
    // other renderers: GetMaterial().color = ...
    Material& GetMaterial();
    void SetColor(const Color& c) { GetMaterial().color = c; }
    void SetEmission(const Color& c) { GetMaterial().emission = c; }

    // World-space bounding box of the mesh as placed now.
    Bounds worldBounds() const;
    const MeshData& meshData() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged(Transform& t) override;
    ~MeshRenderer() override;

    // The mesh's id in the mesh library.
    int meshId() const;

    // Render system bookkeeping.
    int listSlot_ = -1;  // in the CullList while enabled
    bool visible_ = false;
    bool batched_ = false;  // drawn by a static batch while it keeps its batch's material

private:
    void Leave();

    MeshSpec mesh_;
    mutable int meshId_ = -1;             // for mesh_; -1 until first asked for
    std::shared_ptr<Material> instance_;  // the copy GetMaterial made, while it is still in use
};

}  // namespace engine
