// Contents:
//   quality profiles, instances, the frame's lists
//   world matrices along parent chains
//   the system: graphics context, scenes, quality and the frame-time governor
//   static batches of level geometry
//   particles
//   culling a camera's view, the shadow pass, particles and water of a view
//   the water reflection's camera (oblique projection), post-processing settings
//   building the whole frame, rendering it

#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/backend.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/scene_manager.h"
#include "engine/platform/application.h"
#include "engine/render/component_list.h"
#include "engine/render/cull_list.h"
#include "engine/render/frustum.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/point_light.h"
#include "engine/render/post_process_stack.h"
#include "engine/render/water_surface.h"

namespace engine {

// Levels outside 0..2 are clamped, so -1 gives low and 7 gives high. The braces follow the field
// order of QualityProfile: scale, shadow map, shadow distance, particles, draw distance, samples.
// A new field in the middle of the struct would shift these numbers.
QualityProfile QualityProfileFor(int level) {
    QualityProfile q;
    switch (std::clamp(level, 0, 2)) {
        case 0: q = {0.75f, 0, 0, 300, 80, 0}; break;
        case 1: q = {0.9f, 1024, 35, 800, 120, 0}; break;
        default: q = {1.0f, 2048, 50, 2000, 200, 4}; break;
    }
    return q;
}

// Packs the material into the spare components: opacity travels as the colour's alpha and the
// texture layer as a float in emission.w. A textureScale of 0 or less falls back to one repeat per
// metre.
GpuInstance MakeInstance(const Matrix4& model, const Material& m, bool receiveShadows) {
    GpuInstance g;
    g.model = model;
    g.color = {m.color.r, m.color.g, m.color.b, m.opacity()};
    g.emission = {m.emission.r, m.emission.g, m.emission.b, static_cast<float>(static_cast<int>(m.texture))};
    g.params = {m.textureScale > 0 ? m.textureScale : 1.f, receiveShadows ? 1.f : 0.f, 0, 0};
    return g;
}

// Empties the lists but keeps their memory for the next frame. Values behind a flag, such as the
// light's direction or the post settings, keep last frame's numbers, so a reader must check the
// flag first.
void RenderFrame::Clear() {
    instances.clear();
    cameras.clear();
    particleVertices.clear();
    shadow.casters.clear();
    shadow.enabled = false;
    reflection.enabled = false;
    reflection.pass.opaque.clear();
    post.enabled = false;
    hasLight = false;
    ui = nullptr;
}

namespace {
constexpr float kBatchCellSize = 32;  // metres: static geometry is merged per cell, culled per cell

// The component lists are reached through a global Get(), so each walk over them filters out what
// belongs to another engine.
template <class T>
bool Mine(const T* c, const Engine& e) {
    return &c->gameObject().engine() == &e;
}
// Mask 5 (binary 101) sees layers 0 and 2 but not 1. Layers outside 0..31 have no bit and count as
// seen; testing them first also keeps the shift within its defined range.
bool LayerSeen(int mask, int layer) { return layer < 0 || layer > 31 || (mask >> layer) & 1; }

// Worth drawing into a water reflection: not smaller than `detail` on every side, and not flat
// (ground, road markings, decks seen from above: in the mirror their faces turn away and only an
// edge would show).
bool ShowsInMirror(const Bounds& b, float detail) {
    // A 0.5 m cube fails a detail of 0.8 and a 4 x 0.2 x 4 deck fails the height test, while a
    // post 0.4 wide and 1 tall passes.
    const Vector3 size = b.size();
    return std::max({size.x, size.y, size.z}) >= detail && size.y >= 0.3f;
}

}  // namespace

// Without graphics, or when creation fails, gl_ stays null. BuildFrame then still works out what
// is visible but collects no draws.
RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
    PlatformBackend* b = engine.backend();
    if (b && b->hasGraphics()) {
        graphicsGeneration_ = b->graphicsGeneration();
        std::string error;
        gl_ = GlRenderer::Create(error);
        if (!gl_) Log::Error("render", "cannot draw: " + error);
    }
}

void RenderSystem::FollowGraphicsContext() {
    PlatformBackend* b = engine_.backend();
    if (!b || !b->hasGraphics() || b->graphicsGeneration() == graphicsGeneration_) return;
    // Recorded before the renderer is created, so a failed creation is logged once and tried again
    // only when the generation changes, not on each frame.
    graphicsGeneration_ = b->graphicsGeneration();
    // The context our GL objects lived in is gone: forget them without deleting (their names may
    // already mean objects of the new context) and build everything again. Meshes, batches and
    // the font atlas are uploaded anew as they are drawn.
    if (gl_) gl_->Abandon();
    gl_.reset();
    std::string error;
    gl_ = GlRenderer::Create(error);
    if (gl_) Log::Info("render", "GL objects rebuilt for a new context");
    else Log::Error("render", "cannot draw after the GL context was lost: " + error);
}

RenderSystem::~RenderSystem() = default;

// Reads the settings before taking the lock, which covers only the hand-over to OnSceneActivated.
// The errors wait there too and are logged on activation. A second call before that replaces the
// first result.
void RenderSystem::PrepareScene(const SceneDocument& doc) {
    ReadContext ctx(doc.file);
    RenderSettings s = ReadRenderSettings(doc, ctx);
    std::lock_guard lock(preparedMutex_);
    prepared_ = s;
    preparedErrors_ = ctx.errors();
    hasPrepared_ = true;
}

void RenderSystem::OnSceneUnloading() {
    batches_.clear();
    // Tells the holder of uploaded batches that its copies are stale, even though the batch list
    // keeps its address.
    ++staticGeneration_;
}

void RenderSystem::OnSceneActivated(const std::string&) {
    {
        // The lock ends with this block, so the slow merging of geometry below does not hold it.
        // Prepared settings are used once; a scene activated without any gets the defaults, not
        // the look of the scene before it.
        std::lock_guard lock(preparedMutex_);
        if (hasPrepared_) {
            settings_ = prepared_;
            for (const auto& e : preparedErrors_) Log::Error("render", e);
            hasPrepared_ = false;
        } else {
            settings_ = RenderSettings{};
        }
    }
    if (gl_) RebuildStaticBatches();
}

void RenderSystem::ApplyQuality() {
    const int level = QualitySettings::GetQualityLevel();
    // The usual frame leaves here. On a change, profile_ keeps the level's own numbers while
    // quality_ is the working copy whose renderScale the governor may lower, and the reset drops
    // the scale found for the old level.
    if (QualitySettings::changeCount() == qualityChange_ && level == qualityLevel_) return;
    qualityChange_ = QualitySettings::changeCount();
    qualityLevel_ = level;
    profile_ = QualityProfileFor(level);
    governor_.Reset(profile_.renderScale);
    quality_ = profile_;
}

// Switching either way returns to the profile's full scale, so a lowered scale cannot linger once
// nothing is left to raise it.
void RenderSystem::SetGovernorEnabled(bool on) {
    governed_ = on;
    governor_.Reset(profile_.renderScale);
    quality_.renderScale = profile_.renderScale;
}

void RenderSystem::GovernFrame(double frameSeconds, double workSeconds) {
    if (!governed_) return;
    // Only the render scale is governed. It reaches the renderer with the next BuildFrame, which
    // copies quality_ into the frame.
    quality_.renderScale = governor_.Update(frameSeconds, workSeconds);
}

void RenderSystem::RebuildStaticBatches() {
    // Releases the old members first. A renderer that is no longer static would otherwise keep its
    // batched_ mark, and CullCamera would skip it although no batch draws it.
    for (auto& b : batches_)
        for (auto& m : b.members)
            if (MeshRenderer* r = m.renderer.get()) r->batched_ = false;
    batches_.clear();
    ++staticGeneration_;

    using Key = std::tuple<const Material*, int, int, int, bool, bool>;
    // Holds positions in batches_, not pointers, because push_back may move the batches while the
    // map is in use.
    std::map<Key, size_t> index;
    for (const CullList::Entry& e : CullList::Get().entries()) {
        MeshRenderer* r = e.renderer;
        if (e.engine != &engine_ || !r->isStatic || !r->isActiveAndEnabled()) continue;
        const MeshData& src = r->meshData();
        if (src.indices.empty()) continue;
        const Matrix4 model = r->transform().localToWorldMatrix();
        const Vector3 c = Vector3(model * Vector4(src.bounds.center(), 1));
        const Material* mat = &r->sharedMaterial();
        // A batch is one draw, so whatever must be equal within a draw is in the key. Floor keeps
        // the cells equally wide: x = 40 is cell 1 and x = -5 is cell -1, where cutting off the
        // fraction would put -5 and 5 into one cell 64 m wide. The mesh's centre decides, so a
        // mesh that crosses a border stays whole.
        const Key key{mat,
                      r->gameObject().layer,
                      static_cast<int>(std::floor(c.x / kBatchCellSize)),
                      static_cast<int>(std::floor(c.z / kBatchCellSize)),
                      r->castShadows,
                      r->receiveShadows};
        // The size is the index a new batch will get. If the key exists already, emplace ignores
        // it and returns the old entry.
        auto [it, fresh] = index.emplace(key, batches_.size());
        if (fresh) {
            StaticBatch b;
            b.material = r->material ? r->material.ptr : DefaultMaterial();
            b.castShadows = r->castShadows;
            b.receiveShadows = r->receiveShadows;
            batches_.push_back(std::move(b));
        }
        StaticBatch& b = batches_[it->second];
        MeshData& dst = b.mesh;
        const auto base = static_cast<uint32_t>(dst.positions.size());
        const bool flip = glm::determinant(glm::mat3(model)) < 0;  // mirrored: keep faces outward
        StaticBatch::Member m;
        m.renderer = r;
        m.firstIndex = static_cast<uint32_t>(dst.indices.size());
        m.indexCount = static_cast<uint32_t>(src.indices.size());
        m.bounds = r->worldBounds();
        // Vertices are baked in world space, which is why batches are later drawn with an identity
        // matrix. The source needs a uv for each position.
        for (size_t i = 0; i < src.positions.size(); ++i) {
            dst.positions.push_back(Vector3(model * Vector4(src.positions[i], 1)));
            dst.uvs.push_back(src.uvs[i]);
        }
        // With base 24 the triangle 0 1 2 becomes 24 25 26, or 24 26 25 under a mirroring matrix,
        // since mirroring reverses the winding. Meshes must hold whole triangles, because
        // indexCount above takes the source's full count.
        for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            dst.indices.push_back(base + src.indices[i]);
            dst.indices.push_back(base + src.indices[flip ? i + 2 : i + 1]);
            dst.indices.push_back(base + src.indices[flip ? i + 1 : i + 2]);
        }
        // The first member's box replaces the default one, so the batch's bounds cover its members
        // and nothing else.
        if (b.members.empty()) b.bounds = m.bounds;
        b.bounds.Encapsulate(m.bounds.min);
        b.bounds.Encapsulate(m.bounds.max);
        b.members.push_back(m);
        r->batched_ = true;
    }
    for (auto& b : batches_) {
        // Everybody starts drawn. mesh.indices stays complete from here on, as
        // UpdateBatchMembership cuts its shorter lists from it.
        b.drawnIndices = b.mesh.indices;
        b.mesh.bounds = b.bounds;
    }
}

// Moves renderers between batched and single drawing. One that is destroyed, disabled or given
// another material leaves the batch's indices; if it still exists, its batched_ mark is cleared so
// that CullCamera can draw it alone in the same frame. That is why BuildFrame calls this before
// culling. The transform is not compared: a member's vertices stay where they were merged.
void RenderSystem::UpdateBatchMembership() {
    for (auto& b : batches_) {
        bool changed = false;
        for (auto& m : b.members) {
            MeshRenderer* r = m.renderer.get();
            const bool drawn = r && r->isActiveAndEnabled() && r->isStatic &&
                               (r->material ? r->material.ptr : DefaultMaterial()) == b.material;
            if (r) r->batched_ = drawn;
            if (drawn != m.drawn) {
                m.drawn = drawn;
                changed = true;
            }
        }
        if (!changed) continue;
        // Built again from the full list: with members of 36, 60 and 36 indices and the middle one
        // gone, 0..35 and 96..131 remain, 72 in all. The version is raised only on a change, so an
        // untouched batch needs no new upload.
        b.drawnIndices.clear();
        for (auto& m : b.members)
            if (m.drawn)
                b.drawnIndices.insert(b.drawnIndices.end(), b.mesh.indices.begin() + m.firstIndex,
                                      b.mesh.indices.begin() + m.firstIndex + m.indexCount);
        ++b.indexVersion;
    }
}

void RenderSystem::SimulateParticles() {
    int alive = 0;
    const auto& all = ComponentList<ParticleSystem>::Get().items();
    // Disabled systems count too, since the particles they hold are still alive.
    for (ParticleSystem* p : all)
        if (Mine(p, engine_)) alive += p->particleCount();
    // The budget caps births this frame so that the world stays within the quality's number.
    int budget = std::max(0, quality_.particleBudget - alive);
    // Copy: a system is never added or removed while simulating, but keep the walk safe anyway.
    std::vector<ParticleSystem*> systems;
    for (ParticleSystem* p : all)
        if (Mine(p, engine_) && p->isActiveAndEnabled()) systems.push_back(p);
    for (ParticleSystem* p : systems) p->Simulate(Time::deltaTime, budget);
}

// Fills the pass's draw lists and appends their instances to the frame. The pass must already have
// its view, projection and position. Without collect it only marks visibility; without markVisible
// it leaves the visibility flags alone, as the reflection needs; a minSize above 0 turns on the
// mirror's filter for small and flat things.
void RenderSystem::CullCamera(Camera& cam, CameraPass& pass, bool collect, bool markVisible, float minSize) {
    const Frustum frustum(pass.projection * pass.view);
    const int mask = cam.cullingMask;
    struct Transparent {
        float distance;
        MeshDraw draw;
        GpuInstance instance;
    };
    std::vector<Transparent> transparent;
    // Layers are read from the objects only for a camera that leaves some out (none of the game's
    // do): a layer is a plain field that may change without the renderer hearing of it.
    const bool allLayers = mask == ~0;
    for (CullList::Entry& e : CullList::Get().entries()) {
        if (e.engine != &engine_ || !e.shown || !frustum.Intersects(e.bounds)) continue;
        MeshRenderer* r = e.renderer;
        if (!allLayers && !LayerSeen(mask, r->gameObject().layer)) continue;
        if (minSize > 0 && !ShowsInMirror(e.bounds, minSize)) continue;
        // Marked before the batched test, so a renderer drawn by its batch still reports as
        // visible. The flag is set from its own bounds, not the batch's.
        if (markVisible) e.visible = true;
        if (!collect || r->batched_) continue;
        const Material& mat = r->sharedMaterial();
        if (mat.opacity() <= 0) continue;
        const int id = e.meshId;
        const GpuInstance inst = MakeInstance(r->transform().localToWorldMatrix(), mat, r->receiveShadows);
        if (mat.transparent()) {
            // The instance is kept with its draw for now, because its place in the frame's buffer
            // is known only after sorting.
            transparent.push_back({glm::distance(e.bounds.center(), pass.position), {id, -1, 0, 1}, inst});
            continue;
        }
        // byMesh_ is indexed by mesh id and grows to the highest one met. An empty list means the
        // mesh is new to this pass, so its id enters touchedMeshes_ exactly once and only those
        // lists need draining below.
        if (static_cast<size_t>(id) >= byMesh_.size()) byMesh_.resize(static_cast<size_t>(id) + 1);
        auto& list = byMesh_[static_cast<size_t>(id)];
        if (list.empty()) touchedMeshes_.push_back(id);
        list.push_back(inst);
    }
    if (!collect) return;

    for (size_t i = 0; i < batches_.size(); ++i) {
        const StaticBatch& b = batches_[i];
        if (b.drawnIndices.empty() || !frustum.Intersects(b.bounds)) continue;
        // Members shared one layer when the batch was built, so the first one still alive speaks
        // for all.
        int layer = 0;
        for (const auto& m : b.members)
            if (m.renderer) {
                layer = m.renderer->gameObject().layer;
                break;
            }
        if (!LayerSeen(mask, layer) || (minSize > 0 && !ShowsInMirror(b.bounds, minSize))) continue;
        // Identity, because the batch's vertices are already in world space.
        const GpuInstance inst = MakeInstance(Matrix4(1.f), *b.material, b.receiveShadows);
        if (b.material->transparent()) {
            transparent.push_back(
                {glm::distance(b.bounds.center(), pass.position), {-1, static_cast<int>(i), 0, 1}, inst});
            continue;
        }
        pass.opaque.push_back({-1, static_cast<int>(i), static_cast<uint32_t>(frame_.instances.size()), 1});
        frame_.instances.push_back(inst);
    }
    // One instanced draw per mesh: if 12 instances are in the buffer and mesh 5 was seen 40 times,
    // the draw is {5, -1, 12, 40}. The list is cleared but keeps its memory.
    for (int id : touchedMeshes_) {
        auto& list = byMesh_[static_cast<size_t>(id)];
        pass.opaque.push_back(
            {id, -1, static_cast<uint32_t>(frame_.instances.size()), static_cast<uint32_t>(list.size())});
        frame_.instances.insert(frame_.instances.end(), list.begin(), list.end());
        list.clear();
    }
    // The shadow pass and the other cameras share these two lists, so each user must leave them
    // empty or its objects would leak into the next pass.
    touchedMeshes_.clear();

    // Far to near, so that nearer surfaces blend over farther ones. Equal meshes are not grouped
    // here, as that would break the order.
    std::sort(transparent.begin(), transparent.end(),
              [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
    for (auto& t : transparent) {
        t.draw.firstInstance = static_cast<uint32_t>(frame_.instances.size());
        frame_.instances.push_back(t.instance);
        pass.transparent.push_back(t.draw);
    }
}

void RenderSystem::BuildShadowPass(const Camera& cam) {
    ShadowPass& sp = frame_.shadow;
    // At medium quality, with a shadow distance of 35 m, the radius is 21 m and the centre lies
    // 15.75 m ahead. Along the view the box then reaches from 5.25 m behind the camera to 36.75 m
    // ahead, just past the distance asked for.
    const float radius = std::max(1.f, quality_.shadowDistance * 0.6f);
    const Transform& t = cam.transform();
    const Vector3 center = t.position() + t.forward() * (quality_.shadowDistance * 0.45f);
    const Vector3 dir = frame_.lightDirection;
    // A look-at matrix needs an up vector that is not parallel to the view direction, so an almost
    // vertical light takes z instead.
    const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    Matrix4 view = glm::lookAtLH(center - dir * (radius * 3), center, up);
    // Snap the box to whole shadow-map texels so shadow edges do not crawl as the camera moves.
    const float texel = 2 * radius / static_cast<float>(std::max(1, quality_.shadowMapSize));
    // The world origin serves as a fixed mark: rounding its place in light space to whole texels
    // makes the box move in texel steps. With 42 m over 1024 pixels a texel is 0.041 m, so an
    // origin at x = 1.03 moves to 1.025. Depth needs no snapping.
    const Vector4 origin = view * Vector4(0, 0, 0, 1);
    const Vector2 snapped(std::round(origin.x / texel) * texel, std::round(origin.y / texel) * texel);
    view = glm::translate(Matrix4(1.f), Vector3(snapped.x - origin.x, snapped.y - origin.y, 0)) * view;
    // The eye stands three radii before the centre and the depth is six, so the centre is in the
    // middle and casters up to three radii towards the light are still caught.
    const Matrix4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.f, radius * 6);
    sp.lightViewProjection = proj * view;
    sp.enabled = true;
    sp.mapSize = quality_.shadowMapSize;

    const Frustum frustum(sp.lightViewProjection);
    // Culled by the light's box and not by the camera's view, since something outside the picture
    // can throw its shadow into it. The camera's layer mask is not consulted either.
    for (const CullList::Entry& e : CullList::Get().entries()) {
        if (e.engine != &engine_ || !e.shown || !frustum.Intersects(e.bounds)) continue;
        MeshRenderer* r = e.renderer;
        if (!r->castShadows || r->batched_ || r->sharedMaterial().transparent()) continue;
        const int id = e.meshId;
        if (static_cast<size_t>(id) >= byMesh_.size()) byMesh_.resize(static_cast<size_t>(id) + 1);
        auto& list = byMesh_[static_cast<size_t>(id)];
        if (list.empty()) touchedMeshes_.push_back(id);
        // Only the matrix is filled in; colour and the other material values stay at their
        // defaults.
        GpuInstance g;
        g.model = r->transform().localToWorldMatrix();
        list.push_back(g);
    }
    for (size_t i = 0; i < batches_.size(); ++i) {
        const StaticBatch& b = batches_[i];
        // No test per member is needed: castShadows is part of the batch key and drawnIndices
        // already leaves out hidden members.
        if (!b.castShadows || b.drawnIndices.empty() || b.material->transparent() || !frustum.Intersects(b.bounds))
            continue;
        sp.casters.push_back({-1, static_cast<int>(i), static_cast<uint32_t>(frame_.instances.size()), 1});
        frame_.instances.push_back(GpuInstance{});
    }
    for (int id : touchedMeshes_) {
        auto& list = byMesh_[static_cast<size_t>(id)];
        sp.casters.push_back(
            {id, -1, static_cast<uint32_t>(frame_.instances.size()), static_cast<uint32_t>(list.size())});
        frame_.instances.insert(frame_.instances.end(), list.begin(), list.end());
        list.clear();
    }
    touchedMeshes_.clear();
}

void RenderSystem::BuildParticles(const Camera& cam, CameraPass& pass) {
    const Quaternion rot = cam.transform().rotation();
    // The quads face this camera, so the vertices are written anew for each camera that sees a
    // system.
    const Vector3 right = rot * math::kRight, up = rot * math::kUp;
    struct Item {
        float distance;
        ParticleSystem* system;
    };
    std::vector<Item> items;
    for (ParticleSystem* p : ComponentList<ParticleSystem>::Get().items()) {
        if (!Mine(p, engine_) || p->particleCount() == 0 || !LayerSeen(cam.cullingMask, p->gameObject().layer))
            continue;
        items.push_back({glm::distance(p->transform().position(), pass.position), p});
    }
    // Whole systems are sorted by the distance of their object; the particles inside one keep
    // their own order.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
    for (const Item& it : items) {
        ParticleSystem& ps = *it.system;
        const bool local = ps.simulationSpace == ParticleSpace::Local;
        const Matrix4 toWorld = local ? ps.transform().localToWorldMatrix() : Matrix4(1.f);
        ParticleDraw d;
        // Every particle writes exactly four vertices, so the division is exact. Quads of one
        // system lie next to each other, which lets a single range describe its draw.
        d.firstQuad = static_cast<uint32_t>(frame_.particleVertices.size() / 4);
        d.additive = ps.blend == ParticleBlend::Additive;
        for (const auto& p : ps.particles()) {
            // The matrix moves only the centre. Size comes from SizeOf alone, so the object's
            // scale spreads a local system's particles without enlarging them.
            const Vector3 c = local ? Vector3(toWorld * Vector4(p.position, 1)) : p.position;
            const float h = ps.SizeOf(p) * 0.5f;
            const Color col = ps.ColorOf(p);
            // Skipped before anything is written, so quadCount matches the vertices in the buffer.
            // A size of 0.5 gives h = 0.25 and a quad 0.5 m wide.
            if (h <= 0 || col.a <= 0) continue;
            const Vector3 r = right * h, u = up * h;
            frame_.particleVertices.push_back({c - r - u, {-1, -1}, col});
            frame_.particleVertices.push_back({c + r - u, {1, -1}, col});
            frame_.particleVertices.push_back({c + r + u, {1, 1}, col});
            frame_.particleVertices.push_back({c - r + u, {-1, 1}, col});
            ++d.quadCount;
        }
        if (d.quadCount) pass.particles.push_back(d);
    }
}

// Gathers the sheets once per frame for all cameras. It must run before CullWater: visible_ is
// cleared here, for disabled sheets too, and each camera that sees a sheet sets it again.
void RenderSystem::CollectWater() {
    waters_.clear();
    for (WaterSurface* w : ComponentList<WaterSurface>::Get().items()) {
        if (!Mine(w, engine_)) continue;
        w->visible_ = false;
        if (!w->isActiveAndEnabled()) continue;
        // Scales the unit square to the sheet's size. The 0.01 floor keeps a size of zero or less
        // from flattening or mirroring the matrix.
        const Matrix4 model = w->transform().localToWorldMatrix() *
                              glm::scale(Matrix4(1.f),
                                         Vector3(std::max(0.01f, w->size.x), 1, std::max(0.01f, w->size.y)));
        waters_.push_back({w, model, w->worldBounds(), w->gameObject().layer});
    }
}

void RenderSystem::CullWater(const Camera& cam, CameraPass& pass) {
    if (waters_.empty()) return;
    const Frustum frustum(pass.projection * pass.view);
    for (const WaterInfo& info : waters_) {
        if (!LayerSeen(cam.cullingMask, info.layer) || !frustum.Intersects(info.bounds)) continue;
        WaterSurface& w = *info.water;
        w.visible_ = true;
        WaterDraw d;
        d.model = info.model;
        d.color = {w.color.r, w.color.g, w.color.b, math::Clamp01(w.opacity)};
        // The tile size is kept at 0.1 m or more, so it is never zero; strength and reflectivity
        // are held to 0..1.
        d.waves = {std::max(0.1f, w.waveScale), w.waveSpeed, math::Clamp01(w.waveStrength),
                   math::Clamp01(w.reflectivity)};
        // A wish at this point: when BuildReflection makes a mirror, it takes the flag back from
        // sheets at another height.
        d.reflective = w.mode != WaterSurface::kSimple;
        pass.water.push_back(d);
    }
}

namespace {
// The projection with its near plane moved onto `plane` (in view space, kept side positive), so
// nothing behind the plane is drawn and no clip distances are needed: the far plane is tilted to
// keep the frustum closed (the usual oblique near-plane construction).
Matrix4 ObliqueProjection(Matrix4 proj, const Vector4& plane) {
    const Matrix4 inv = glm::inverse(proj);
    auto sgn = [](float v) { return v > 0 ? 1.f : v < 0 ? -1.f : 0.f; };
    // The frustum's far corner opposite the plane, in view space.
    const Vector4 q = inv * Vector4(sgn(plane.x), sgn(plane.y), 1, 1);
    const Vector4 row3(proj[0][3], proj[1][3], proj[2][3], proj[3][3]);
    const float cq = glm::dot(plane, q);
    // The plane passes through that corner, so the scale would blow up; the projection stays as it
    // was.
    if (std::abs(cq) < 1e-8f) return proj;
    // In clip space the near plane is row 3 plus row 2 and the far plane row 3 minus row 2.
    // Setting row 2 to c - row3 makes the near plane c itself, and this scale makes the far plane
    // pass through q.
    const Vector4 c = plane * (2.f * glm::dot(row3, q) / cq);
    const Vector4 row2 = c - row3;
    // glm indexes by column first, so a row is written across the four columns.
    for (int col = 0; col < 4; ++col) proj[col][2] = row2[col];
    return proj;
}
}  // namespace

void RenderSystem::BuildReflection(const Camera& cam, const CameraPass& pass, float aspect) {
    // The nearest reflective sheet this camera sees, when the camera is above it.
    const WaterDraw* best = nullptr;
    float bestDistance = 0, height = 0;
    // pass.water holds only sheets in view, so CullWater must have run for this camera. Distance
    // is measured to a sheet's centre: a pond 10 m away wins over a lake whose centre is 50 m
    // away, even if the lake's shore is nearer.
    for (const WaterDraw& d : pass.water) {
        if (!d.reflective) continue;
        const float h = d.model[3].y;
        if (pass.position.y <= h + 0.05f) continue;
        const Vector3 c(d.model[3]);
        const float dist = glm::distance(Vector3(c.x, h, c.z), pass.position);
        if (!best || dist < bestDistance) best = &d, bestDistance = dist, height = h;
    }
    if (!best) return;

    // Mirror in y = height: x' = x, y' = 2h - y, z' = z.
    Matrix4 mirror(1.f);
    // With the water at 2, a point at y = 5 goes to 4 - 5 = -1. The view is multiplied on the
    // left, so the world is mirrored first and then seen by the unchanged camera. This also
    // reverses the winding of triangles on screen.
    mirror[1][1] = -1;
    mirror[3][1] = 2 * height;
    CameraPass mirrored;
    mirrored.view = pass.view * mirror;
    mirrored.position = {pass.position.x, 2 * height - pass.position.y, pass.position.z};
    // Metres: past this the fog has the water anyway. Things smaller than kReflectionDetail (a can,
    // a bollard's cap) are left out: at half resolution, rippled, they would be a pixel or two, for
    // a draw call each.
    constexpr float kReflectionDistance = 70;
    constexpr float kReflectionDetail = 0.8f;
    const Matrix4 proj = cam.projectionMatrix(aspect,
                                              std::min({cam.farClipPlane, quality_.drawDistance, kReflectionDistance}));
    // The water plane in the mirrored camera's view space, a little under the surface so what
    // stands in the water meets its reflection without a seam.
    const Vector4 worldPlane(0, 1, 0, -(height - 0.03f));
    // A plane is transformed by the inverse transpose of the matrix that moves points, which keeps
    // each point's distance value the same in both spaces.
    const Vector4 viewPlane = glm::transpose(glm::inverse(mirrored.view)) * worldPlane;
    mirrored.projection = ObliqueProjection(proj, viewPlane);
    // Visibility is not marked, so an object seen only in the water does not count as visible. The
    // pass argument is an element of frame_.cameras, so nothing here may add a camera; the culling
    // adds only instances.
    CullCamera(const_cast<Camera&>(cam), mirrored, true, false, kReflectionDetail);

    ReflectionPass& r = frame_.reflection;
    r.enabled = true;
    r.height = height;
    // Every flag other than a solid colour becomes the sky, so the mirror picture has a background
    // of its own.
    mirrored.clearFlags = pass.clearFlags == CameraClearFlags::SolidColor ? CameraClearFlags::SolidColor
                                                                          : CameraClearFlags::Skybox;
    mirrored.clearColor = pass.clearColor;
    mirrored.transparent.clear();  // the instances stay in the frame's buffer, unused
    r.pass = std::move(mirrored);
    // Only sheets at the mirror's height can use it; the others stay simple.
    for (CameraPass& p : frame_.cameras)
        for (WaterDraw& d : p.water)
            if (d.reflective && std::abs(d.model[3].y - height) > 0.05f) d.reflective = false;
}

void RenderSystem::BuildPost(const Camera& cam) {
    PostProcessStack* stack = PostProcessStack::On(&cam);
    // Leaving here keeps the pass disabled, as Clear set it.
    if (!stack || !Mine(stack, engine_)) return;
    PostProcessPass& p = frame_.post;
    p.enabled = true;
    // Scene values are limited before they reach the renderer: a negative threshold becomes 0 and
    // an exposure of 0 becomes 0.1, so the picture does not go black.
    p.bloomThreshold = std::max(0.f, stack->bloomThreshold);
    p.bloomIntensity = std::max(0.f, stack->bloomIntensity);
    p.bloomRadius = std::clamp(stack->bloomRadius, 0.25f, 4.f);
    p.exposure = std::clamp(stack->exposure, 0.1f, 8.f);
    p.toneMapping = stack->toneMapping;
    p.vignette = math::Clamp01(stack->vignette);
    p.antiAliasing = stack->antiAliasing;
}

// Camera::main() searches the whole scene for the tag; the drawn cameras are a short list. When
// exactly one of them is a "MainCamera" object's camera, that is the one the search would find
// (every camera it could return is active and enabled, so among them); otherwise the search decides.
Camera* RenderSystem::MainAmong(const std::vector<Camera*>& cams) {
    Camera* found = nullptr;
    for (Camera* c : cams) {
        GameObject& o = c->gameObject();
        // The last test covers an object with several cameras: only the one GetComponent returns
        // can stand for it.
        if (o.markedForDestroy() || !o.CompareTag("MainCamera") || o.GetComponent<Camera>() != c) continue;
        if (found) return Camera::main();
        found = c;
    }
    return found ? found : Camera::main();
}

// The order matters. The cull list is refreshed and batch membership settled before anything is
// culled. The shadow pass comes before the cameras and hands back the shared mesh lists empty. The
// reflection comes after all cameras, since it changes their water draws. Visibility is reported
// last, once every camera has had its say.
void RenderSystem::BuildFrame() {
    frame_.Clear();
    frame_.width = Screen::width();
    frame_.height = Screen::height();
    frame_.quality = quality_;
    // Wrapping each hour keeps the float fine enough for smooth motion: just below 3600 its steps
    // are about 0.00024 s. 3725 s becomes 125.
    frame_.time = static_cast<float>(std::fmod(Time::timeAsDouble, 3600.0));
    const bool collect = gl_ != nullptr;

    // Only the renderers that moved or changed since the last frame are looked at.
    CullList& list = CullList::Get();
    list.Refresh(engine_);
    // Cameras only set this flag, so it has to start false for an object that left the view to be
    // noticed.
    for (CullList::Entry& e : list.entries()) e.visible = false;
    if (collect) UpdateBatchMembership();
    CollectWater();

    std::vector<Camera*> cams;
    for (Camera* c : ComponentList<Camera>::Get().items())
        if (Mine(c, engine_) && c->isActiveAndEnabled()) cams.push_back(c);
    // Lower depth draws first; the stable sort keeps cameras of equal depth in list order from
    // frame to frame.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    Camera* const mainCam = MainAmong(cams);

    // Fog is pulled in to end where drawing ends, so the edge of the world is never seen.
    RenderSettings s = settings_;
    // With fog from 40 to 150 and a draw distance of 120, k is 0.8 and the fog runs from 32 to
    // 120. Only the copy changes, so a later rise in quality gets the scene's own distances back.
    if (s.fog && s.fogEnd > quality_.drawDistance) {
        const float k = quality_.drawDistance / s.fogEnd;
        s.fogStart *= k;
        s.fogEnd = quality_.drawDistance;
    }
    frame_.settings = s;

    frame_.hasPointLight = false;
    if (PointLight* p = PointLight::brightest(); p && Mine(p, engine_) && p->intensity > 0) {
        frame_.hasPointLight = true;
        frame_.pointLightPosition = p->transform().position();
        frame_.pointLightColor = Vector3(p->color.r, p->color.g, p->color.b) * p->intensity;
        frame_.pointLightRange = p->range;
    }
    if (Light* light = Light::main(); light && Mine(light, engine_)) {
        frame_.hasLight = true;
        frame_.lightDirection = glm::normalize(light->transform().forward());
        const float k = std::max(0.f, light->intensity);
        frame_.lightColor = Vector3(light->color.r, light->color.g, light->color.b) * k;
        frame_.shadowStrength = math::Clamp01(light->shadowStrength);
        // There is one shadow map for all cameras, placed around the main one, or around the first
        // drawn if no main camera of this engine is found.
        if (collect && quality_.shadowMapSize > 0 && light->shadows != LightShadows::None && !cams.empty()) {
            Camera* main = mainCam;
            if (!main || !Mine(main, engine_)) main = cams.front();
            frame_.shadow.soft = light->shadows == LightShadows::Soft;
            BuildShadowPass(*main);
        }
    }

    // The guard avoids dividing by zero when the screen's height is 0.
    const float aspect = static_cast<float>(frame_.width) / static_cast<float>(std::max(1, frame_.height));
    int mainPass = -1;
    for (Camera* cam : cams) {
        CameraPass pass;
        pass.view = cam->worldToCameraMatrix();
        pass.projection = cam->projectionMatrix(aspect, std::min(cam->farClipPlane, quality_.drawDistance));
        pass.position = cam->transform().position();
        pass.clearFlags = cam->clearFlags;
        pass.clearColor = cam->clearColor;
        CullCamera(*cam, pass, collect);
        CullWater(*cam, pass);
        if (collect) BuildParticles(*cam, pass);
        // Taken before the push, so it is the index this pass will have. Each camera adds one
        // pass, which makes the same index valid in cams below. A main camera that exists but is
        // not drawn leaves it at -1, and the frame has no reflection or post-processing.
        if (cam == mainCam || (mainPass < 0 && !mainCam)) mainPass = static_cast<int>(frame_.cameras.size());
        frame_.cameras.push_back(std::move(pass));
    }
    if (collect && mainPass >= 0) {
        // The main camera, or the first drawn when none is tagged (a fly-through).
        Camera* cam = cams[static_cast<size_t>(mainPass)];
        // The reference stays valid because frame_.cameras no longer grows after the loop.
        BuildReflection(*cam, frame_.cameras[static_cast<size_t>(mainPass)], aspect);
        BuildPost(*cam);
    }
    frame_.staticBatches = &batches_;
    frame_.staticGeneration = staticGeneration_;
    frame_.ui = uiSource_ ? uiSource_() : nullptr;

    // isVisible as the cameras found it; a renderer's own flag is written only when it turns.
    int seen = 0;
    // A renderer seen by several cameras counts once, as they all set the same flag.
    for (CullList::Entry& e : list.entries()) {
        if (e.engine != &engine_) continue;
        seen += e.visible;
        if (e.visible != e.reported) e.renderer->visible_ = e.reported = e.visible;
    }
    stats_.visibleRenderers = seen;
}

// Runs one frame from start to end. The graphics context is checked first because gl_ decides what
// BuildFrame collects, and quality is applied before the particles because it sets their budget.
// The stats are zeroed before BuildFrame, which writes the count of visible renderers.
void RenderSystem::OnRender() {
    const auto t0 = std::chrono::steady_clock::now();
    FollowGraphicsContext();
    ApplyQuality();
    SimulateParticles();
    stats_ = {};
    BuildFrame();
    prepareSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    for (ParticleSystem* p : ComponentList<ParticleSystem>::Get().items())
        if (Mine(p, engine_)) stats_.particles += p->particleCount();
    for (const CameraPass& c : frame_.cameras) stats_.waterDraws += static_cast<int>(c.water.size());

    // With drawOnlyCaptures_ set, frames are still simulated and built but drawn only on request.
    // The request is cleared before drawing, so one request yields one picture.
    if (gl_ && (captureRequested_ || !drawOnlyCaptures_)) {
        int dw = frame_.width, dh = frame_.height;
        engine_.backend()->DrawableSize(dw, dh);
        const bool capture = captureRequested_;
        captureRequested_ = false;
        gl_->SetWindowFramebuffer(engine_.backend()->windowFramebuffer());
        gl_->Draw(frame_, dw, dh, stats_, capture ? &capture_ : nullptr);
        if (capture) hasCapture_ = true;
    }
    // Counted from the same start as prepareSeconds_, so it includes the preparation.
    renderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace engine
