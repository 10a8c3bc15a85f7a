#pragma once
// The render system: each frame (step 8, after audio) it simulates particles, culls every renderer
// against every active camera (this is what `isVisible` says, with or without graphics) and, on a
// back end with GL, draws the cameras in depth order, then the UI's draw list on top.
//
// Static MeshRenderers present when a scene activates are merged into batches per material and area.
// Dynamic renderers with the same mesh are drawn instanced, so colour and texture changes do not cost
// draw calls.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/engine_system.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_scale_governor.h"

namespace engine {

class GlRenderer;
class PlatformBackend;
class WaterSurface;

class RenderSystem final : public EngineSystem {
public:
    // Draws when the engine's back end has graphics; otherwise only culls and simulates.
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    void OnRender() override;
    void PrepareScene(const SceneDocument& doc) override;
    void OnSceneUnloading() override;
    void OnSceneActivated(const std::string& sceneName) override;

    bool drawing() const { return gl_ != nullptr; }
    const RenderSettings& settings() const { return settings_; }
    void SetSettings(const RenderSettings& s) { settings_ = s; }
    // The quality's profile as drawn now (its render scale lowered by the governor when on).
    const QualityProfile& quality() const { return quality_; }

    // The frame-time governor (see RenderScaleGovernor): off unless switched on, as fixed-step runs
    // (headless, offscreen, tests) have no real frame time to judge. Fed once a frame by whoever
    // owns the clock with the frame's whole length and its working part.
    void SetGovernorEnabled(bool on);
    bool governorEnabled() const { return governed_; }
    void GovernFrame(double frameSeconds, double workSeconds);
    const RenderScaleGovernor& governor() const { return governor_; }

    // The UI's triangles for this frame, asked for at drawing time (null: no UI).
    void SetUiSource(std::function<const UiDrawList*()> source) { uiSource_ = std::move(source); }

    // The next drawn frame is read back (after the UI) into lastCapture().
    void RequestCapture() { captureRequested_ = true; }
    // Draws only the frames asked for with RequestCapture (everything else is still prepared), so a
    // long offscreen run can keep a few pictures at almost no cost.
    void SetDrawOnlyCaptures(bool on) { drawOnlyCaptures_ = on; }
    bool hasCapture() const { return hasCapture_; }
    const Bitmap& lastCapture() const { return capture_; }

    // Merges the static renderers now present (done on every scene activation).
    void RebuildStaticBatches();
    size_t staticBatchCount() const { return batches_.size(); }

    const FrameStats& lastFrameStats() const { return stats_; }
    // Real seconds the last OnRender took (culling, simulation, submission), for --stats.
    double lastRenderSeconds() const { return renderSeconds_; }
    // The CPU part of it: particles, culling, batching and sorting, before any GL call.
    double lastPrepareSeconds() const { return prepareSeconds_; }
    // The frame prepared last (for tests and benchmarks of the CPU side).
    const RenderFrame& lastFrame() const { return frame_; }

    // The back end's context generation the GL objects were made in (see graphicsGeneration).
    uint64_t graphicsGeneration() const { return graphicsGeneration_; }

private:
    void FollowGraphicsContext();
    void ApplyQuality();
    void SimulateParticles();
    void BuildFrame();
    static Camera* MainAmong(const std::vector<Camera*>& cams);
    void UpdateBatchMembership();
    // minSize: renderers whose world box is smaller on every side are not drawn (0: all are).
    void CullCamera(Camera& cam, CameraPass& pass, bool collect, bool markVisible = true, float minSize = 0);
    void BuildShadowPass(const Camera& cam);
    void BuildParticles(const Camera& cam, CameraPass& pass);
    void CollectWater();
    void CullWater(const Camera& cam, CameraPass& pass);
    void BuildReflection(const Camera& cam, const CameraPass& pass, float aspect);
    void BuildPost(const Camera& cam);

    Engine& engine_;
    std::unique_ptr<GlRenderer> gl_;
    uint64_t graphicsGeneration_ = 0;
    RenderSettings settings_;
    std::mutex preparedMutex_;
    bool hasPrepared_ = false;
    RenderSettings prepared_;  // from PrepareScene, possibly on the loader's thread
    std::vector<std::string> preparedErrors_;
    uint64_t qualityChange_ = ~0ull;
    int qualityLevel_ = -1;
    QualityProfile quality_;
    QualityProfile profile_;  // the level's own, before the governor
    RenderScaleGovernor governor_;
    bool governed_ = false;

    std::vector<StaticBatch> batches_;
    uint64_t staticGeneration_ = 0;

    std::function<const UiDrawList*()> uiSource_;
    bool captureRequested_ = false;
    bool drawOnlyCaptures_ = false;
    bool hasCapture_ = false;
    Bitmap capture_;

    RenderFrame frame_;
    FrameStats stats_;
    double renderSeconds_ = 0;
    double prepareSeconds_ = 0;

    // Scratch, kept between frames to avoid allocations.
    std::vector<std::vector<GpuInstance>> byMesh_;  // per mesh id, this camera's opaque instances
    std::vector<int> touchedMeshes_;
    struct WaterInfo {
        WaterSurface* water;
        Matrix4 model;
        Bounds bounds;
        int layer;
    };
    std::vector<WaterInfo> waters_;
};

}  // namespace engine
