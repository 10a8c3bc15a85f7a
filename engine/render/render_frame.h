#pragma once
// One frame's drawing, prepared on the CPU by the render system and handed to the GL renderer:
// culled, grouped and sorted, so the GL side only uploads and draws.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/mesh/mesh_data.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"

namespace engine {

class MeshRenderer;
struct UiDrawList;

// What each quality level (0 low, 1 medium, 2 high) costs.
struct QualityProfile {
    float renderScale = 1;      // 3D resolution as a fraction of the screen's, 0.25..1
    int shadowMapSize = 0;      // pixels per side; 0 = no shadows
    float shadowDistance = 0;   // metres in front of the camera that get shadows
    int particleBudget = 1000;  // particles alive in the whole world at once
    float drawDistance = 150;   // metres; nothing further is drawn (fog hides the edge)
    int msaaSamples = 0;        // multisampling of the 3D image
};
QualityProfile QualityProfileFor(int level);

// Per instance of a mesh draw: the model matrix and its material's values.
struct GpuInstance {
    Matrix4 model{1.f};
    Vector4 color{1, 1, 1, 1};
    Vector4 emission{0, 0, 0, 0};  // rgb; w: texture layer (MaterialTexture)
    Vector4 params{1, 1, 0, 0};    // x: texture repeats per metre; y: 1 receives shadows
};
GpuInstance MakeInstance(const Matrix4& model, const Material& m, bool receiveShadows);

// Level geometry of one material in one area, merged at scene load into one buffer in world space.
struct StaticBatch {
    std::shared_ptr<Material> material;
    MeshData mesh;  // positions and uvs of all members; indices of all members in member order
    struct Member {
        Ref<MeshRenderer> renderer;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        Bounds bounds;
        bool drawn = true;  // still drawn by the batch (active, enabled, same material)
    };
    std::vector<Member> members;
    std::vector<uint32_t> drawnIndices;  // indices of the members drawn now
    uint64_t indexVersion = 1;           // bumps when drawnIndices changes
    Bounds bounds;
    bool castShadows = true;
    bool receiveShadows = true;
};

struct MeshDraw {
    int meshId = -1;       // a MeshLibrary mesh ...
    int staticBatch = -1;  // ... or a static batch
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
};

struct ParticleVertex {
    Vector3 position;  // world
    Vector2 corner;    // -1..1 across the billboard
    Color color;
};

struct ParticleDraw {
    uint32_t firstQuad = 0;  // in RenderFrame::particleVertices, 4 vertices a quad
    uint32_t quadCount = 0;
    bool additive = false;
};

// A water sheet as one camera draws it.
struct WaterDraw {
    Matrix4 model{1.f};                // a unit square in x and z, placed and sized
    Vector4 color{0, 0, 0, 1};         // rgb; a: opacity looking straight down
    Vector4 waves{3, 0.4f, 0.35f, 1};  // tile metres, drift speed, normal strength, reflectivity
    bool reflective = false;           // mirrors RenderFrame::reflection (same height), else the sky
};

struct CameraPass {
    Matrix4 view{1.f};
    Matrix4 projection{1.f};
    Vector3 position{0, 0, 0};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color clearColor;
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparent;    // far to near
    std::vector<ParticleDraw> particles;  // far to near
    std::vector<WaterDraw> water;         // after the opaque world, before the transparent
};

// The world seen from the main camera mirrored in a water plane, drawn at half resolution before
// the cameras and cut at the plane, for the reflective water of that height.
struct ReflectionPass {
    bool enabled = false;
    float height = 0;  // world y of the mirror
    CameraPass pass;   // opaque world and sky only; the projection's near plane lies in the water plane
};

// The main camera's post-processing stack as this frame uses it (see PostProcessStack).
struct PostProcessPass {
    bool enabled = false;
    float bloomThreshold = 0.8f;
    float bloomIntensity = 0.8f;
    float bloomRadius = 1;
    float exposure = 1;
    bool toneMapping = true;
    float vignette = 0.3f;
    bool antiAliasing = true;
};

struct ShadowPass {
    bool enabled = false;
    bool soft = true;
    int mapSize = 0;
    Matrix4 lightViewProjection{1.f};
    std::vector<MeshDraw> casters;
};

struct RenderFrame {
    int width = 1, height = 1;  // screen pixels
    QualityProfile quality;
    RenderSettings settings;  // fog already fitted to the draw distance
    bool hasLight = false;
    Vector3 lightDirection{0, -1, 0};  // the way the light travels
    Vector3 lightColor{0, 0, 0};       // colour times intensity
    float shadowStrength = 0;
    // The brief local light (a muzzle flash), if any: position, colour times intensity, range.
    bool hasPointLight = false;
    Vector3 pointLightPosition{0, 0, 0};
    Vector3 pointLightColor{0, 0, 0};
    float pointLightRange = 0;
    ShadowPass shadow;
    std::vector<GpuInstance> instances;
    std::vector<CameraPass> cameras;  // in drawing order
    ReflectionPass reflection;
    PostProcessPass post;
    float time = 0;  // seconds, for the water's drift
    std::vector<ParticleVertex> particleVertices;
    const std::vector<StaticBatch>* staticBatches = nullptr;
    uint64_t staticGeneration = 0;  // bumps when the batches are rebuilt
    const UiDrawList* ui = nullptr;

    void Clear();
};

struct FrameStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    int visibleRenderers = 0;
    int particles = 0;
    int waterDraws = 0;       // water sheets drawn (all cameras)
    int reflectionDraws = 0;  // draw calls of the reflection picture
    int postDraws = 0;        // draw calls of the post-processing passes
};

}  // namespace engine
