// Contents:
//   shaders compiled and linked, vertex inputs, mesh buffers
//   render targets, extensions
//   the GL state: programs, textures, vertex arrays (Create)
//   targets and the shadow map sized to the frame; static batches and meshes on the GPU
//   drawing: instanced meshes, a camera's view, water, the reflection, post-processing,
//   particles, the UI
//   the frame (Draw) and its capture

#include "engine/render/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/mesh_library.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/shaders.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
namespace loc = shaders::loc;
namespace {

// Gives back a shader the caller must delete, or 0 with the stage's name and the driver's log in
// `error`. A failed shader is deleted here, and `error` is left alone on success.
GLuint Compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Each way out releases what was made before it, so a failure returns 0 and leaves no GL object
// behind. The message in `error` comes from the first stage that fails, since the fragment shader
// isn't compiled after a bad vertex shader.
GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: GL keeps it until the program itself is deleted.
    // From here on the program is the one name to look after.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Switches on one float input of the bound vertex array and points it at the bound vertex buffer.
void VertexInput(GLuint location, GLint components, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(location);
    // With a buffer bound, GL reads the last argument as a byte offset and not as an address. The
    // call also records the buffer bound to GL_ARRAY_BUFFER at this moment, so the right one must
    // be bound first.
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

// A `vao` of 0 means nothing has been uploaded yet, which is what MeshFor tests. `indexVersion`
// matters only for static batches, whose indices can change while their vertices stay.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t indexVersion = 0;
};

// Zeroing the struct at the end makes a second call do nothing, and keeps a slot from pointing at
// names GL may hand out again.
void DeleteMesh(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = {};
}

struct Vertex {
    Vector3 position;
    Vector2 uv;
};

// The UiVertex comes first, so offsets taken inside UiVertex also hold inside this struct. Create
// counts on that when it describes the UI inputs; a member put before `v` would shift them all.
struct UiGpuVertex {
    UiVertex v;
    float textured;
};

// A mesh VAO: positions and uvs per vertex; the instance attributes are pointed at the frame's
// instance buffer before each draw.
void UploadMesh(GpuMesh& g, const MeshData& m, const std::vector<uint32_t>& indices) {
    std::vector<Vertex> v(m.positions.size());
    // A mesh may carry fewer uvs than positions, or none: the vertices left over get (0, 0)
    // instead of reading past the end of the array.
    for (size_t i = 0; i < v.size(); ++i) v[i] = {m.positions[i], i < m.uvs.size() ? m.uvs[i] : Vector2(0)};
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
    VertexInput(loc::kPosition, 3, sizeof(Vertex), offsetof(Vertex, position));
    VertexInput(loc::kUv, 2, sizeof(Vertex), offsetof(Vertex, uv));
    for (GLuint l = loc::kFirstInstance; l <= loc::kLastInstance; ++l) {
        glEnableVertexAttribArray(l);
        // A divisor of 1 moves the input on once per instance instead of once per vertex. No
        // pointer is set for these inputs here, so BindInstances has to run before the first draw
        // with this vertex array.
        glVertexAttribDivisor(l, 1);
    }
    // The index buffer binding is stored in the vertex array, so it is made while that array is
    // bound. DrawMeshes then needs to bind only the vertex array to get its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_DYNAMIC_DRAW);
    g.indexCount = static_cast<GLsizei>(indices.size());
    glBindVertexArray(0);
}

}  // namespace

// A colour texture with its framebuffer (and a depth buffer where asked), remade on resize.
struct Target {
    // Zeros mean nothing has been made yet. There is no destructor: whoever holds a Target calls
    // Delete, which also lets DrawPost fill one with a framebuffer it merely borrows.
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
    GLenum format = 0;

    // Cheap to call every frame: it returns at once while size and format are unchanged. When it
    // does remake the images it keeps the same GL names, and leaves its own framebuffer and
    // texture bound.
    void Ensure(int width, int height, GLenum fmt, bool withDepth) {
        // Callers pass fractions of the scene's size, which can round down to nothing: half of a
        // scene 1 pixel wide is 0 in whole numbers and becomes 1 here.
        width = std::max(1, width);
        height = std::max(1, height);
        if (width == w && height == h && fmt == format) return;
        if (!fbo) glGenFramebuffers(1, &fbo);
        if (!color) glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        // GL ES accepts only certain pairs of internal format and pixel type, even when no pixels
        // are passed. Half-float storage can't be described with unsigned bytes.
        const GLenum type = fmt == GL_RGBA16F ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(fmt), width, height, 0, GL_RGBA, type, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (withDepth) {
            if (!depth) glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("render",
                       "off-screen target incomplete at " + std::to_string(width) + "x" + std::to_string(height));
        // The size is noted even when the framebuffer turned out incomplete, so the error is
        // logged once per size or format and not in every frame.
        w = width;
        h = height;
        format = fmt;
    }
    void Delete() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        *this = {};
    }
};

// Goes through the extension list one entry at a time and compares whole names, so an extension
// whose name merely begins with the wanted one doesn't count.
bool HasExtension(const char* name) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i)
        if (const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            e && std::string_view(e) == name)
            return true;
    return false;
}

// Holds every GL name the renderer makes, so one destructor can release them all. A name of 0
// means not made yet and is skipped there, which lets a half-finished Create be torn down the same
// way. The GL context must be current when that happens, unless `abandoned` is set.
struct GlRenderer::State {
    GLuint lit = 0, depth = 0, sky = 0, particle = 0, ui = 0;
    GLuint water = 0, bright = 0, blur = 0, composite = 0, smooth = 0;
    struct {
        GLint pointLight, pointLightColor;
        GLint viewProjection, cameraPosition, lightDirection, lightColor, ambientSky, ambientGround, fogColor, fogRange,
            textures, shadowMap, lightViewProjection, shadowMode, shadowStrength, shadowTexel, faceSign;
    } litU{};
    struct {
        GLint viewProjection, model, cameraPosition, color, waves, time, lightDirection, lightColor, ambientSky, skyTop,
            skyHorizon, fogColor, fogRange, ripples, reflection, reflective, targetSize;
    } waterU{};
    GLint brightSource = -1, brightTexel = -1, brightThreshold = -1;
    GLint blurSource = -1, blurStep = -1;
    struct {
        GLint scene, bloom, bloomIntensity, exposure, toneMapping, tint, saturation, contrast, vignette, aspect;
    } compU{};
    GLint smoothSource = -1, smoothTexel = -1;

    GLuint ripples = 0;
    GLuint waterVao = 0, waterVbo = 0;
    Target reflection;          // half the 3D picture's size
    Target postSource, graded;  // the 3D picture as a texture; graded, before smoothing
    Target bloom[2];            // a quarter of the size, ping-pong
    bool hdr = false;           // float colour targets can be drawn into
    GLint maxHdrSamples = 0;
    GLenum sceneFormat = GL_RGBA8;
    GLint depthViewProjection = -1;
    GLint skyInverse = -1, skyTop = -1, skyHorizon = -1, skyGround = -1;
    GLint particleViewProjection = -1, particleCamera = -1, particleFogColor = -1, particleFogRange = -1,
          particleAdditive = -1;
    GLint uiScreen = -1, uiAtlas = -1;
    std::vector<UiGpuVertex> uiVertices;
    std::vector<uint32_t> uiIndices;

    GLuint textures = 0;  // the procedural detail textures, one layer each
    GLuint dummyShadow = 0;
    GLuint shadowMap = 0, shadowFbo = 0;
    int shadowSize = 0;

    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    // No real sample count is -1, so the first EnsureFrameTargets can't mistake the empty state
    // for a fitting one and builds the scene's buffers.
    int sceneW = 0, sceneH = 0, sceneSamples = -1;
    GLuint frameFbo = 0, frameColor = 0;
    int frameW = 0, frameH = 0;
    GLint maxSamples = 0;

    // Filled on demand and indexed directly by id, so it can have empty slots. Growing it moves
    // the elements: a pointer from MeshFor holds only until the next call.
    std::vector<GpuMesh> meshes;   // by MeshLibrary id
    std::vector<GpuMesh> batches;  // by static batch index
    // Starts at the largest 64-bit value, so an ordinary first generation number differs from it
    // and triggers the first upload.
    uint64_t batchGeneration = ~0ull;

    GLuint instanceVbo = 0;
    // Counted in bytes, as is `particleVertexCapacity`; `particleQuadCapacity` counts quads.
    // Mixing the units would break the growth checks in Draw.
    size_t instanceCapacity = 0;

    GLuint particleVao = 0, particleVbo = 0, particleIbo = 0;
    size_t particleQuadCapacity = 0, particleVertexCapacity = 0;

    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint atlas = 0;
    // Kept only to notice that another atlas is in use; it is compared and never followed, so the
    // atlas it points to needn't still exist.
    const FontAtlas* atlasSource = nullptr;
    uint64_t atlasVersion = 0;

    GLuint skyVao = 0;
    bool abandoned = false;  // the context went with its objects
    GLuint windowFbo = 0;    // the screen's framebuffer

    // Once the context is gone its names mean nothing, and the same numbers in a newer context
    // could belong to other objects. That is why an abandoned state makes no GL calls at all.
    ~State() {
        if (abandoned) return;
        for (auto& m : meshes) DeleteMesh(m);
        for (auto& m : batches) DeleteMesh(m);
        for (GLuint p : {lit, depth, sky, particle, ui, water, bright, blur, composite, smooth})
            if (p) glDeleteProgram(p);
        for (Target* t : {&reflection, &postSource, &graded, &bloom[0], &bloom[1]}) t->Delete();
        if (waterVbo) glDeleteBuffers(1, &waterVbo);
        if (waterVao) glDeleteVertexArrays(1, &waterVao);
        for (GLuint t : {textures, dummyShadow, shadowMap, atlas, ripples})
            if (t) glDeleteTextures(1, &t);
        for (GLuint f : {shadowFbo, sceneFbo, frameFbo})
            if (f) glDeleteFramebuffers(1, &f);
        for (GLuint r : {sceneColor, sceneDepth, frameColor})
            if (r) glDeleteRenderbuffers(1, &r);
        for (GLuint b : {instanceVbo, particleVbo, particleIbo, uiVbo, uiIbo})
            if (b) glDeleteBuffers(1, &b);
        for (GLuint a : {particleVao, uiVao, skyVao})
            if (a) glDeleteVertexArrays(1, &a);
    }

    void EnsureFrameTargets(const RenderFrame& f);
    void EnsureShadowMap(int size);
    const GpuMesh* MeshFor(const MeshDraw& d, const RenderFrame& f);
    void SyncBatches(const RenderFrame& f);
    void BindInstances(uint32_t firstInstance);
    void DrawMeshes(const std::vector<MeshDraw>& draws, const RenderFrame& f, FrameStats& stats);
    void DrawCamera(const CameraPass& c, const RenderFrame& f, FrameStats& stats, bool mirrored = false);
    void DrawWater(const CameraPass& c, const RenderFrame& f, FrameStats& stats);
    void DrawReflection(const RenderFrame& f, FrameStats& stats);
    void DrawPost(const RenderFrame& f, FrameStats& stats);
    void DrawParticles(const CameraPass& c, const RenderFrame& f, FrameStats& stats);
    void DrawUi(const UiDrawList& list, int w, int h, FrameStats& stats);
};

GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}
GlRenderer::~GlRenderer() = default;
// Has to come before the renderer is destroyed, when the context was lost together with its
// objects. It frees nothing itself and only makes the destructor leave GL alone.
void GlRenderer::Abandon() { s_->abandoned = true; }
// Takes effect with the next Draw, which copies the finished frame into this framebuffer and
// leaves it bound. Until it is called, framebuffer 0 is used.
void GlRenderer::SetWindowFramebuffer(unsigned framebuffer) { s_->windowFbo = framebuffer; }

// Needs a current GL context. On failure it returns null with the reason in `error`, and the
// renderer built so far goes out of scope and releases whatever it had made.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    auto r = std::unique_ptr<GlRenderer>(new GlRenderer());
    State& s = *r->s_;
    using shaders::VertexSource;
    const std::string litVertex = VertexSource({shaders::kMeshVertexInputs, shaders::kInstanceInputs},
                                               shaders::kLitVertexBody);
    const std::string depthVertex = VertexSource({shaders::kMeshVertexInputs, shaders::kInstanceInputs},
                                                 shaders::kDepthVertexBody);
    const std::string particleVertex = VertexSource({shaders::kParticleInputs}, shaders::kParticleVertexBody);
    const std::string uiVertex = VertexSource({shaders::kUiInputs}, shaders::kUiVertexBody);
    const std::string waterVertex = VertexSource({shaders::kWaterInputs}, shaders::kWaterVertexBody);
    // Each program is stored in the state before it is tested, so when a later one fails the
    // destructor still finds the earlier ones and deletes them.
    if (!(s.lit = Link(litVertex.c_str(), shaders::kLitFragment, error))) return nullptr;
    if (!(s.depth = Link(depthVertex.c_str(), shaders::kDepthFragment, error))) return nullptr;
    if (!(s.sky = Link(shaders::kSkyVertex, shaders::kSkyFragment, error))) return nullptr;
    if (!(s.particle = Link(particleVertex.c_str(), shaders::kParticleFragment, error))) return nullptr;
    if (!(s.ui = Link(uiVertex.c_str(), shaders::kUiFragment, error))) return nullptr;
    if (!(s.water = Link(waterVertex.c_str(), shaders::kWaterFragment, error))) return nullptr;
    if (!(s.bright = Link(shaders::kPostVertex, shaders::kBrightFragment, error))) return nullptr;
    if (!(s.blur = Link(shaders::kPostVertex, shaders::kBlurFragment, error))) return nullptr;
    if (!(s.composite = Link(shaders::kPostVertex, shaders::kCompositeFragment, error))) return nullptr;
    if (!(s.smooth = Link(shaders::kPostVertex, shaders::kSmoothFragment, error))) return nullptr;

    auto& u = s.litU;
    // A uniform that the shader doesn't have, or that the linker dropped as unused, gives -1, and
    // glUniform calls ignore -1 without an error. A misspelt name therefore shows up as a missing
    // effect and not as a message.
    auto L = [&](const char* n) { return glGetUniformLocation(s.lit, n); };
    u.viewProjection = L("uViewProjection");
    u.cameraPosition = L("uCameraPosition");
    u.lightDirection = L("uLightDirection");
    u.lightColor = L("uLightColor");
    u.pointLight = L("uPointLight");
    u.pointLightColor = L("uPointLightColor");
    u.ambientSky = L("uAmbientSky");
    u.ambientGround = L("uAmbientGround");
    u.fogColor = L("uFogColor");
    u.fogRange = L("uFogRange");
    u.textures = L("uTextures");
    u.shadowMap = L("uShadowMap");
    u.lightViewProjection = L("uLightViewProjection");
    u.shadowMode = L("uShadowMode");
    u.shadowStrength = L("uShadowStrength");
    u.shadowTexel = L("uShadowTexel");
    u.faceSign = L("uFaceSign");
    {
        auto& w = s.waterU;
        auto W = [&](const char* n) { return glGetUniformLocation(s.water, n); };
        w.viewProjection = W("uViewProjection");
        w.model = W("uModel");
        w.cameraPosition = W("uCameraPosition");
        w.color = W("uColor");
        w.waves = W("uWaves");
        w.time = W("uTime");
        w.lightDirection = W("uLightDirection");
        w.lightColor = W("uLightColor");
        w.ambientSky = W("uAmbientSky");
        w.skyTop = W("uSkyTop");
        w.skyHorizon = W("uSkyHorizon");
        w.fogColor = W("uFogColor");
        w.fogRange = W("uFogRange");
        w.ripples = W("uRipples");
        w.reflection = W("uReflection");
        w.reflective = W("uReflective");
        w.targetSize = W("uTargetSize");
    }
    s.brightSource = glGetUniformLocation(s.bright, "uSource");
    s.brightTexel = glGetUniformLocation(s.bright, "uTexel");
    s.brightThreshold = glGetUniformLocation(s.bright, "uThreshold");
    s.blurSource = glGetUniformLocation(s.blur, "uSource");
    s.blurStep = glGetUniformLocation(s.blur, "uStep");
    {
        auto& c = s.compU;
        auto C = [&](const char* n) { return glGetUniformLocation(s.composite, n); };
        c.scene = C("uScene");
        c.bloom = C("uBloom");
        c.bloomIntensity = C("uBloomIntensity");
        c.exposure = C("uExposure");
        c.toneMapping = C("uToneMapping");
        c.tint = C("uTint");
        c.saturation = C("uSaturation");
        c.contrast = C("uContrast");
        c.vignette = C("uVignette");
        c.aspect = C("uAspect");
    }
    s.smoothSource = glGetUniformLocation(s.smooth, "uSource");
    s.smoothTexel = glGetUniformLocation(s.smooth, "uTexel");
    s.depthViewProjection = glGetUniformLocation(s.depth, "uViewProjection");
    s.skyInverse = glGetUniformLocation(s.sky, "uInverseViewProjection");
    s.skyTop = glGetUniformLocation(s.sky, "uSkyTop");
    s.skyHorizon = glGetUniformLocation(s.sky, "uSkyHorizon");
    s.skyGround = glGetUniformLocation(s.sky, "uGround");
    s.particleViewProjection = glGetUniformLocation(s.particle, "uViewProjection");
    s.particleCamera = glGetUniformLocation(s.particle, "uCameraPosition");
    s.particleFogColor = glGetUniformLocation(s.particle, "uFogColor");
    s.particleFogRange = glGetUniformLocation(s.particle, "uFogRange");
    s.particleAdditive = glGetUniformLocation(s.particle, "uAdditive");
    s.uiScreen = glGetUniformLocation(s.ui, "uScreenSize");
    s.uiAtlas = glGetUniformLocation(s.ui, "uAtlas");

    glGetIntegerv(GL_MAX_SAMPLES, &s.maxSamples);
    // Bright lamps and glints above 1 survive to the bloom only where half floats can be drawn
    // into; elsewhere the stack works on the clamped picture.
    s.hdr = HasExtension("GL_EXT_color_buffer_float") || HasExtension("GL_EXT_color_buffer_half_float");
    Log::Info("render", std::string("post-processing in ") + (s.hdr ? "half floats" : "8 bits"));
    if (s.hdr) {
        GLint counts = 0;
        // GL lists the sample counts from high to low, so asking for a single value yields the
        // largest. With no counts at all `maxHdrSamples` stays 0 and the half-float scene is drawn
        // without multisampling.
        glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA16F, GL_NUM_SAMPLE_COUNTS, 1, &counts);
        if (counts > 0) glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA16F, GL_SAMPLES, 1, &s.maxHdrSamples);
    }

    // The water's ripples and its square (x and z from -0.5 to 0.5, facing up).
    glGenTextures(1, &s.ripples);
    glBindTexture(GL_TEXTURE_2D, s.ripples);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kProceduralTextureSize, kProceduralTextureSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, RippleTexture().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    {
        // Two triangles sharing the diagonal, written out as six corners so no index buffer is
        // needed. Each WaterDraw's model matrix sizes and places this unit square.
        const float quad[] = {-0.5f, 0, -0.5f, -0.5f, 0, 0.5f, 0.5f, 0, 0.5f,
                              -0.5f, 0, -0.5f, 0.5f,  0, 0.5f, 0.5f, 0, -0.5f};
        glGenVertexArrays(1, &s.waterVao);
        glGenBuffers(1, &s.waterVbo);
        glBindVertexArray(s.waterVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.waterVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        VertexInput(loc::kPosition, 3, 3 * sizeof(float), 0);
        glBindVertexArray(0);
    }

    // Detail textures.
    glGenTextures(1, &s.textures);
    glBindTexture(GL_TEXTURE_2D_ARRAY, s.textures);
    // The first call only reserves every layer; the loop then fills them one by one. Mipmaps are
    // generated after the loop because they are derived from the full-size layers, and would
    // otherwise be built from undefined pixels.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kProceduralTextureSize, kProceduralTextureSize,
                 kMaterialTextureCount, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    for (int i = 0; i < kMaterialTextureCount; ++i)
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, kProceduralTextureSize, kProceduralTextureSize, 1, GL_RGBA,
                        GL_UNSIGNED_BYTE, ProceduralTexture(static_cast<MaterialTexture>(i)).data());
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);

    // A 1x1 lit shadow map for frames without shadows, so the sampler always has a depth texture.
    glGenTextures(1, &s.dummyShadow);
    glBindTexture(GL_TEXTURE_2D, s.dummyShadow);
    // As an unsigned integer depth, all bits set means 1.0, the far end. GL's default comparison
    // is less-or-equal, so any depth from 0 to 1 passes against it and counts as lit.
    const uint32_t one = 0xffffffffu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &one);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // The default minifying filter wants mipmaps, and a texture without them is incomplete and
    // can't be sampled properly. Plain nearest filtering avoids that for this single texel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Only the name is made here; Draw gives the buffer its storage once it knows how many
    // instances a frame has. The particle and UI buffers below start empty in the same way.
    glGenBuffers(1, &s.instanceVbo);

    glGenVertexArrays(1, &s.particleVao);
    glGenBuffers(1, &s.particleVbo);
    glGenBuffers(1, &s.particleIbo);
    glBindVertexArray(s.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
    VertexInput(loc::kPosition, 3, sizeof(ParticleVertex), offsetof(ParticleVertex, position));
    VertexInput(loc::kParticleCorner, 2, sizeof(ParticleVertex), offsetof(ParticleVertex, corner));
    VertexInput(loc::kParticleColor, 4, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
    // The vertex array remembers this index buffer and the buffer names behind its inputs. Draw
    // can therefore resize their storage later without describing the inputs again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.particleIbo);

    glGenVertexArrays(1, &s.uiVao);
    glGenBuffers(1, &s.uiVbo);
    glGenBuffers(1, &s.uiIbo);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    VertexInput(loc::kPosition, 2, sizeof(UiGpuVertex), offsetof(UiVertex, position));
    VertexInput(loc::kUiUv, 2, sizeof(UiGpuVertex), offsetof(UiVertex, uv));
    VertexInput(loc::kUiColor, 4, sizeof(UiGpuVertex), offsetof(UiVertex, color));
    VertexInput(loc::kUiTextured, 1, sizeof(UiGpuVertex), offsetof(UiGpuVertex, textured));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIbo);

    // A vertex array with no inputs, bound for the single triangles of the sky and of the
    // post-processing passes, which draw three vertices without any buffer.
    glGenVertexArrays(1, &s.skyVao);
    glBindVertexArray(0);

    // GL keeps an error until it is asked for, so this one check covers all of the setup above. It
    // tells that something failed, not which call.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up";
        return nullptr;
    }
    return r;
}

// Keeps two pictures: the frame at full size with a single sample, where the UI goes, and the
// scene with depth, which may be smaller or multisampled. Draw calls it first because the
// reflection, the post-processing and the viewports all read the sizes it sets.
void GlRenderer::State::EnsureFrameTargets(const RenderFrame& f) {
    const int w = std::max(1, f.width), h = std::max(1, f.height);
    if (w != frameW || h != frameH) {
        if (!frameFbo) glGenFramebuffers(1, &frameFbo);
        if (!frameColor) glGenRenderbuffers(1, &frameColor);
        glBindRenderbuffer(GL_RENDERBUFFER, frameColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor);
        frameW = w;
        frameH = h;
    }
    const float scale = std::clamp(f.quality.renderScale, 0.25f, 1.f);
    // With a 1280x720 frame and a scale of 0.5 the scene is 640x360. The scale is held between
    // 0.25 and 1, so the scene is never larger than the frame, and each side keeps at least one
    // pixel.
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
    // A multisampled image resolves only onto one of its own size.
    // With post-processing on, the picture keeps its lights above 1 for the bloom where it can.
    const GLenum format = f.post.enabled && hdr ? GL_RGBA16F : GL_RGBA8;
    const int formatSamples = format == GL_RGBA16F ? static_cast<int>(maxHdrSamples) : static_cast<int>(maxSamples);
    // A wish for 8 samples where the format allows 4 gives 4. At 1920x1080 with a scale of 0.75
    // the scene is 1440x810, so the result is 0 whatever was asked for.
    int samples = (sw == w && sh == h) ? std::min(f.quality.msaaSamples, formatSamples) : 0;
    // One sample is the same as none. Folding 1 and any negative setting into 0 keeps the
    // comparison below from rebuilding the buffers for no gain.
    if (samples < 2) samples = 0;
    if (sw == sceneW && sh == sceneH && samples == sceneSamples && format == sceneFormat) return;
    if (!sceneFbo) glGenFramebuffers(1, &sceneFbo);
    if (!sceneColor) glGenRenderbuffers(1, &sceneColor);
    if (!sceneDepth) glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    // A sample count of 0 gives ordinary storage, so both cases share this call. Colour and depth
    // must use the same count, or the framebuffer would be incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, sw, sh);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, sw, sh);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render", "3D framebuffer incomplete at " + std::to_string(sw) + "x" + std::to_string(sh));
    sceneW = sw;
    sceneH = sh;
    sceneSamples = samples;
    sceneFormat = format;
}

// Expects a size above 0, which Draw checks. The map is kept when shadows are switched off, so a
// `shadowMap` that exists doesn't mean this frame has shadows; DrawCamera asks the frame as well.
void GlRenderer::State::EnsureShadowMap(int size) {
    if (size == shadowSize) return;
    if (!shadowMap) glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // In this mode a lookup returns the result of a test and not the stored depth: a point passes
    // when it is no farther from the light than what the map holds.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // There is no colour image to write or read, so both are set to none. The setting belongs to
    // this framebuffer object, so it is needed once and doesn't affect the others.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize = size;
}

// Works at two levels. A new generation throws away every batch and uploads all of them again;
// within a generation only the index lists whose version moved are replaced. A frame without
// static batches leaves the uploaded ones as they are.
void GlRenderer::State::SyncBatches(const RenderFrame& f) {
    if (!f.staticBatches) return;
    const auto& src = *f.staticBatches;
    if (f.staticGeneration != batchGeneration) {
        for (auto& b : batches) DeleteMesh(b);
        batches.assign(src.size(), GpuMesh{});
        for (size_t i = 0; i < src.size(); ++i) {
            UploadMesh(batches[i], src[i].mesh, src[i].drawnIndices);
            batches[i].indexVersion = src[i].indexVersion;
        }
        batchGeneration = f.staticGeneration;
        return;
    }
    for (size_t i = 0; i < src.size() && i < batches.size(); ++i) {
        if (batches[i].indexVersion == src[i].indexVersion) continue;
        // The index buffer binding belongs to whichever vertex array is bound. Without this line
        // the call below could swap the index buffer of some other mesh.
        glBindVertexArray(0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batches[i].ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(src[i].drawnIndices.size() * sizeof(uint32_t)),
                     src[i].drawnIndices.data(), GL_DYNAMIC_DRAW);
        // The list can shrink to nothing when no part of the batch is to be drawn; DrawMeshes
        // skips a count of 0.
        batches[i].indexCount = static_cast<GLsizei>(src[i].drawnIndices.size());
        batches[i].indexVersion = src[i].indexVersion;
    }
}

// A static batch number wins over a mesh id. Library meshes are uploaded the first time they are
// asked for and not looked at again, so later changes to one in the library don't reach the GPU.
// Null means there is nothing to draw, and DrawMeshes passes over it.
const GpuMesh* GlRenderer::State::MeshFor(const MeshDraw& d, const RenderFrame&) {
    if (d.staticBatch >= 0) {
        if (static_cast<size_t>(d.staticBatch) >= batches.size()) return nullptr;
        return &batches[static_cast<size_t>(d.staticBatch)];
    }
    if (d.meshId < 0) return nullptr;
    const auto id = static_cast<size_t>(d.meshId);
    if (id >= meshes.size()) meshes.resize(id + 1);
    if (!meshes[id].vao) {
        const MeshData& m = MeshLibrary::Get().mesh(d.meshId);
        UploadMesh(meshes[id], m, m.indices);
    }
    return &meshes[id];
}

// GL ES 3.0 has no draw call that starts at a later instance, so the inputs themselves are moved
// to the first one: for `firstInstance` 10 they begin ten strides into the buffer. This writes
// into the bound vertex array, so it must be repeated for each draw, after binding.
void GlRenderer::State::BindInstances(uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(GpuInstance);
    constexpr GLsizei stride = sizeof(GpuInstance);
    // A matrix input takes four locations in a row, one per column, and each column lies one
    // Vector4 after the last.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(loc::kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(GpuInstance, model) + c * sizeof(Vector4)));
    glVertexAttribPointer(loc::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(GpuInstance, color)));
    glVertexAttribPointer(loc::kEmission, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(GpuInstance, emission)));
    glVertexAttribPointer(loc::kParams, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(GpuInstance, params)));
}

// Sets neither program nor blend and depth state, so the shadow map, opaque and transparent draws
// can all share it. The caller must have set those up, and the frame's instances must already be
// in the instance buffer.
void GlRenderer::State::DrawMeshes(const std::vector<MeshDraw>& draws, const RenderFrame& f, FrameStats& stats) {
    for (const MeshDraw& d : draws) {
        const GpuMesh* m = MeshFor(d, f);
        if (!m || m->indexCount == 0 || d.instanceCount == 0) continue;
        glBindVertexArray(m->vao);
        BindInstances(d.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(d.instanceCount));
        ++stats.drawCalls;
        // A mesh of 36 indices drawn for 5 instances counts as 60 triangles, but as one draw call.
        stats.triangles += static_cast<int64_t>(m->indexCount / 3) * d.instanceCount;
    }
}

// The order matters: clear, opaque meshes, water, transparent meshes, particles. What blends comes
// after what it must be blended over. Draw binds and sizes the target beforehand, and a mirrored
// pass ends after the opaque meshes.
void GlRenderer::State::DrawCamera(const CameraPass& c, const RenderFrame& f, FrameStats& stats, bool mirrored) {
    const Matrix4 vp = c.projection * c.view;
    const RenderSettings& rs = f.settings;
    switch (c.clearFlags) {
        case CameraClearFlags::SolidColor:
            glClearColor(c.clearColor.r, c.clearColor.g, c.clearColor.b, 1);
            // glClear obeys the depth mask: with depth writes off the old depth would survive.
            // Each case that clears depth therefore switches them on first.
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Skybox: {
            glDepthMask(GL_TRUE);
            // Only depth is cleared, since the sky triangle supplies the colour. With the depth
            // test off GL doesn't write depth either, so the sky can't hide anything drawn after
            // it.
            glClear(GL_DEPTH_BUFFER_BIT);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glUseProgram(sky);
            const Matrix4 inv = glm::inverse(vp);
            glUniformMatrix4fv(skyInverse, 1, GL_FALSE, &inv[0][0]);
            glUniform3f(skyTop, rs.skyTop.r, rs.skyTop.g, rs.skyTop.b);
            glUniform3f(skyHorizon, rs.skyHorizon.r, rs.skyHorizon.g, rs.skyHorizon.b);
            // With fog on, the ground colour of the sky is the fog's, so meshes fading into the
            // distance end in the same colour as the background behind them.
            const Color g = rs.fog ? rs.fogColor : rs.skyHorizon;
            glUniform3f(skyGround, g.r, g.g, g.b);
            glBindVertexArray(skyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats.drawCalls;
            ++stats.triangles;
            break;
        }
        case CameraClearFlags::Depth:
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing: break;
    }

    glUseProgram(lit);
    glUniformMatrix4fv(litU.viewProjection, 1, GL_FALSE, &vp[0][0]);
    glUniform3f(litU.cameraPosition, c.position.x, c.position.y, c.position.z);
    // Without a light the colour is black, so the direction adds nothing; it is still a unit
    // vector, which keeps a shader from working with a zero-length one.
    const Vector3 ld = f.hasLight ? f.lightDirection : Vector3(0, -1, 0);
    const Vector3 lc = f.hasLight ? f.lightColor : Vector3(0);
    glUniform3f(litU.lightDirection, ld.x, ld.y, ld.z);
    glUniform3f(litU.lightColor, lc.x, lc.y, lc.z);
    const Vector3 pp = f.pointLightPosition, pc = f.pointLightColor;
    // The range travels in the fourth component, and 0 there stands for no point light. Fog is
    // switched off in the same way below, with a range of (0, 0).
    glUniform4f(litU.pointLight, pp.x, pp.y, pp.z, f.hasPointLight ? f.pointLightRange : 0.f);
    glUniform3f(litU.pointLightColor, pc.x, pc.y, pc.z);
    glUniform3f(litU.ambientSky, rs.ambient.r, rs.ambient.g, rs.ambient.b);
    glUniform3f(litU.ambientGround, rs.ambientGround.r, rs.ambientGround.g, rs.ambientGround.b);
    glUniform3f(litU.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform2f(litU.fogRange, rs.fog ? rs.fogStart : 0.f, rs.fog ? rs.fogEnd : 0.f);
    // The two samplers are of different types, and GL refuses to draw when such samplers point at
    // the same texture unit. They must keep separate units even when no shadows are used.
    glUniform1i(litU.textures, 0);
    glUniform1i(litU.shadowMap, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, textures);
    glActiveTexture(GL_TEXTURE1);
    const bool shadows = f.shadow.enabled && shadowMap;
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap : dummyShadow);
    glActiveTexture(GL_TEXTURE0);
    glUniformMatrix4fv(litU.lightViewProjection, 1, GL_FALSE, &f.shadow.lightViewProjection[0][0]);
    // 0 is no shadows, 1 hard and 2 soft. The texel size next to it is one step in the map's own
    // coordinates: 1/2048 for a map 2048 wide.
    glUniform1i(litU.shadowMode, shadows ? (f.shadow.soft ? 2 : 1) : 0);
    glUniform1f(litU.shadowStrength, f.shadowStrength);
    glUniform1f(litU.shadowTexel, shadows ? 1.f / static_cast<float>(shadowSize) : 0.f);
    glUniform1f(litU.faceSign, mirrored ? -1.f : 1.f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Seen from outside our triangles run clockwise on screen (left-handed space, see MeshData);
    // a mirror turns them the other way.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawMeshes(c.opaque, f, stats);
    // Water must not be drawn here: it samples the reflection texture, which is the very image
    // being drawn into, and GL leaves the result of that undefined. The winding is put back for
    // the passes that follow.
    if (mirrored) {
        glFrontFace(GL_CW);
        return;
    }
    // Water is blended over the opaque meshes but also writes depth. Transparent meshes and
    // particles that lie behind its surface therefore fail the depth test and don't show through
    // it.
    DrawWater(c, f, stats);

    if (!c.transparent.empty()) {
        // The water has its own program and draws both faces: back to the meshes' state.
        glUseProgram(lit);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent meshes are tested against depth but don't write it, so one can't cut a hole
        // in another. They blend in the order of the list, which isn't sorted here.
        glDepthMask(GL_FALSE);
        DrawMeshes(c.transparent, f, stats);
        glDepthMask(GL_TRUE);
    }
    DrawParticles(c, f, stats);
}

// Draws the unit square once per water surface. The textures go on units 2 and 3, so the detail
// textures and the shadow map stay bound for the transparent meshes that DrawCamera draws next.
void GlRenderer::State::DrawWater(const CameraPass& c, const RenderFrame& f, FrameStats& stats) {
    if (c.water.empty()) return;
    const Matrix4 vp = c.projection * c.view;
    const RenderSettings& rs = f.settings;
    const auto& u = waterU;
    glUseProgram(water);
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &vp[0][0]);
    glUniform3f(u.cameraPosition, c.position.x, c.position.y, c.position.z);
    glUniform1f(u.time, f.time);
    const Vector3 ld = f.hasLight ? f.lightDirection : Vector3(0, -1, 0);
    const Vector3 lc = f.hasLight ? f.lightColor : Vector3(0);
    glUniform3f(u.lightDirection, ld.x, ld.y, ld.z);
    glUniform3f(u.lightColor, lc.x, lc.y, lc.z);
    glUniform3f(u.ambientSky, rs.ambient.r, rs.ambient.g, rs.ambient.b);
    glUniform3f(u.skyTop, rs.skyTop.r, rs.skyTop.g, rs.skyTop.b);
    glUniform3f(u.skyHorizon, rs.skyHorizon.r, rs.skyHorizon.g, rs.skyHorizon.b);
    glUniform3f(u.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform2f(u.fogRange, rs.fog ? rs.fogStart : 0.f, rs.fog ? rs.fogEnd : 0.f);
    // The size of the scene and not of the frame, because the scene is what the water is drawn
    // into; the two differ when the render scale is below 1.
    glUniform2f(u.targetSize, static_cast<float>(sceneW), static_cast<float>(sceneH));
    glUniform1i(u.ripples, 2);
    glUniform1i(u.reflection, 3);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, ripples);
    glActiveTexture(GL_TEXTURE3);
    // The texture may be left over from an earlier frame, so its existence alone proves nothing
    // and the frame's flag is checked too. When there is no reflection the ripples fill the unit,
    // and `reflective` is sent as 0.
    const bool haveReflection = f.reflection.enabled && reflection.color;
    glBindTexture(GL_TEXTURE_2D, haveReflection ? reflection.color : ripples);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glBindVertexArray(waterVao);
    for (const WaterDraw& d : c.water) {
        glUniformMatrix4fv(u.model, 1, GL_FALSE, &d.model[0][0]);
        glUniform4f(u.color, d.color.x, d.color.y, d.color.z, d.color.w);
        glUniform4f(u.waves, d.waves.x, d.waves.y, d.waves.z, d.waves.w);
        glUniform1i(u.reflective, d.reflective && haveReflection ? 1 : 0);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++stats.drawCalls;
        stats.triangles += 2;
    }
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Runs after EnsureFrameTargets, whose scene size it halves, and before the cameras, whose water
// samples the result. A 640x360 scene gets a 320x180 reflection. It changes the framebuffer and
// the viewport, and Draw sets both again afterwards.
void GlRenderer::State::DrawReflection(const RenderFrame& f, FrameStats& stats) {
    if (!f.reflection.enabled) return;
    reflection.Ensure(sceneW / 2, sceneH / 2, GL_RGBA8, true);
    glBindFramebuffer(GL_FRAMEBUFFER, reflection.fbo);
    glViewport(0, 0, reflection.w, reflection.h);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The difference is taken so that these draws show up in `reflectionDraws` as well as in the
    // total; the two numbers overlap and shouldn't be added. DrawPost counts its own in the same
    // way.
    const int before = stats.drawCalls;
    DrawCamera(f.reflection.pass, f, stats, true);
    stats.reflectionDraws += stats.drawCalls - before;
}

// Takes the scene through a chain of full-target passes: copy to a texture, keep the bright parts,
// blur them across and down, combine and grade, and smooth if asked. It ends in the frame, so the
// cameras must be finished before it and the UI comes after.
void GlRenderer::State::DrawPost(const RenderFrame& f, FrameStats& stats) {
    const PostProcessPass& p = f.post;
    const int before = stats.drawCalls;
    // The picture as a texture (a multisampled one resolves here).
    postSource.Ensure(sceneW, sceneH, sceneFormat, false);
    // The scene lives in a renderbuffer, which a shader can't sample, so the copy is needed even
    // without multisampling. Resolving several samples also demands equal sizes and formats, hence
    // the scene's own size and format for `postSource`.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, postSource.fbo);
    glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, sceneW, sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao);
    // Draws one triangle over the given target with whatever program, uniforms and textures are
    // set at that moment, so these have to be in place before each call.
    auto pass = [&](const Target& into) {
        glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
        glViewport(0, 0, into.w, into.h);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        ++stats.triangles;
    };

    // Bright parts at a quarter of the size, blurred across and down.
    const GLenum bloomFormat = sceneFormat;
    // Rounded up, so the last columns and rows aren't lost: a scene 1281 wide gives 321 and not
    // 320. Both targets have the same size because the blur goes back and forth between them.
    for (Target& b : bloom) b.Ensure((sceneW + 3) / 4, (sceneH + 3) / 4, bloomFormat, false);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(bright);
    glUniform1i(brightSource, 0);
    glUniform2f(brightTexel, 1.f / static_cast<float>(sceneW), 1.f / static_cast<float>(sceneH));
    glUniform1f(brightThreshold, p.bloomThreshold);
    glBindTexture(GL_TEXTURE_2D, postSource.color);
    pass(bloom[0]);
    glUseProgram(blur);
    glUniform1i(blurSource, 0);
    // The step is in texture coordinates, so the radius is divided by the target's width and means
    // bloom pixels: a radius of 2 at 320 wide is 0.00625. The second pass does the same with the
    // height.
    glUniform2f(blurStep, p.bloomRadius / static_cast<float>(bloom[0].w), 0);
    glBindTexture(GL_TEXTURE_2D, bloom[0].color);
    // A pass can't read the texture it writes, so the sideways blur goes into the second target
    // and the downward one back into the first. The finished glow is in `bloom[0]`.
    pass(bloom[1]);
    glUniform2f(blurStep, 0, p.bloomRadius / static_cast<float>(bloom[0].h));
    glBindTexture(GL_TEXTURE_2D, bloom[1].color);
    pass(bloom[0]);

    // Glow, tone, grade and vignette; then smoothing onto the frame (or straight onto it).
    const RenderSettings& rs = f.settings;
    glUseProgram(composite);
    glUniform1i(compU.scene, 0);
    glUniform1i(compU.bloom, 1);
    glUniform1f(compU.bloomIntensity, p.bloomIntensity);
    glUniform1f(compU.exposure, p.exposure);
    glUniform1i(compU.toneMapping, p.toneMapping ? 1 : 0);
    glUniform3f(compU.tint, rs.gradeTint.r, rs.gradeTint.g, rs.gradeTint.b);
    glUniform1f(compU.saturation, rs.gradeSaturation);
    glUniform1f(compU.contrast, rs.gradeContrast);
    glUniform1f(compU.vignette, p.vignette);
    glUniform1f(compU.aspect, static_cast<float>(frameW) / static_cast<float>(std::max(1, frameH)));
    glBindTexture(GL_TEXTURE_2D, postSource.color);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloom[0].color);
    glActiveTexture(GL_TEXTURE0);
    // Borrows the frame's framebuffer so that `pass` can draw into it. It owns nothing, and Delete
    // must not be called on it.
    Target frame;
    frame.fbo = frameFbo;
    frame.w = frameW;
    frame.h = frameH;
    // Either way the last pass fills the whole frame, so a scene rendered below full size is
    // stretched here by linear filtering.
    if (p.antiAliasing) {
        graded.Ensure(sceneW, sceneH, GL_RGBA8, false);
        pass(graded);
        glUseProgram(smooth);
        glUniform1i(smoothSource, 0);
        glUniform2f(smoothTexel, 1.f / static_cast<float>(sceneW), 1.f / static_cast<float>(sceneH));
        glBindTexture(GL_TEXTURE_2D, graded.color);
        pass(frame);
    } else {
        pass(frame);
    }
    glDepthMask(GL_TRUE);
    stats.postDraws += stats.drawCalls - before;
}

// The vertices and quad indices of all cameras were uploaded by Draw beforehand; each ParticleDraw
// only names a range of quads. Particles are tested against depth but don't write it, so they
// vanish behind solid things without hiding one another.
void GlRenderer::State::DrawParticles(const CameraPass& c, const RenderFrame& f, FrameStats& stats) {
    if (c.particles.empty()) return;
    const Matrix4 vp = c.projection * c.view;
    glUseProgram(particle);
    glUniformMatrix4fv(particleViewProjection, 1, GL_FALSE, &vp[0][0]);
    glUniform3f(particleCamera, c.position.x, c.position.y, c.position.z);
    const RenderSettings& rs = f.settings;
    glUniform3f(particleFogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform2f(particleFogRange, rs.fog ? rs.fogStart : 0.f, rs.fog ? rs.fogEnd : 0.f);
    glBindVertexArray(particleVao);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    // -1 equals neither false nor true, so the first draw sets the blending whichever kind it is.
    // After that it is touched only when the kind changes.
    int additive = -1;
    for (const ParticleDraw& d : c.particles) {
        if (static_cast<int>(d.additive) != additive) {
            additive = d.additive;
            // Additive particles only add light: the colour behind is kept in full and the
            // target's alpha stays as it was. The other kind covers what lies behind it in
            // proportion to its alpha.
            if (d.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glUniform1i(particleAdditive, d.additive ? 1 : 0);
        }
        // The last argument is a byte offset into the index buffer: quad 10 starts at 10 * 6 * 4 =
        // 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(d.firstQuad) * 6 * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += d.quadCount * 2;
    }
    glDepthMask(GL_TRUE);
}

// Draws into the bound framebuffer, which Draw sets to the frame. Depth testing is off, so later
// commands cover earlier ones and their order must be kept.
void GlRenderer::State::DrawUi(const UiDrawList& list, int w, int h, FrameStats& stats) {
    if (list.commands.empty() || list.vertices.empty()) return;
    // The atlas is uploaded again only when another font comes in, its version has moved or there
    // is no texture yet. An atlas of no size is left out, and its glyphs are then skipped unless
    // an older texture exists.
    if (list.font && list.font->width > 0 && list.font->height > 0 &&
        (list.font != atlasSource || list.font->version != atlasVersion || !atlas)) {
        if (!atlas) glGenTextures(1, &atlas);
        glBindTexture(GL_TEXTURE_2D, atlas);
        // The atlas has one byte per pixel, and by default GL expects rows to start at multiples
        // of 4. A width of 510 would be read as 512 and slant the picture, so rows are taken as
        // tightly packed and the default is restored afterwards.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, list.font->width, list.font->height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     list.font->pixels.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        atlasSource = list.font;
        atlasVersion = list.font->version;
    }
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui);
    glUniform2f(uiScreen, static_cast<float>(w), static_cast<float>(h));
    glUniform1i(uiAtlas, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    // Every command in one draw: glyph vertices carry a flag instead of a texture switch.
    const bool haveAtlas = atlas && list.font;
    uiVertices.resize(list.vertices.size());
    for (size_t i = 0; i < list.vertices.size(); ++i) uiVertices[i] = {list.vertices[i], 0.f};
    uiIndices.clear();
    for (const UiDrawCommand& cmd : list.commands) {
        // A command without indices, or one that reaches past the end of the index list, is
        // dropped whole and the rest still draw. Widening the first operand before adding keeps
        // the sum from wrapping at 32 bits where size_t is wider.
        if (cmd.indexCount == 0 || static_cast<size_t>(cmd.firstIndex) + cmd.indexCount > list.indices.size()) continue;
        const bool glyphs = cmd.texture == UiTexture::FontAtlas;
        if (glyphs && !haveAtlas) continue;  // glyphs without an atlas: nothing to show
        for (uint32_t k = cmd.firstIndex; k < cmd.firstIndex + cmd.indexCount; ++k) {
            const uint32_t v = list.indices[k];
            if (v >= uiVertices.size()) continue;
            // The flag sits on the vertex and not on the command, so a plain and a glyph command
            // must not share a vertex: the later one would decide for both.
            uiVertices[v].textured = glyphs ? 1.f : 0.f;
            uiIndices.push_back(v);
        }
    }
    // Cuts off a trailing part of a triangle: 10 indices become 9. The triangle count below then
    // matches what is drawn.
    uiIndices.resize(uiIndices.size() / 3 * 3);
    if (uiIndices.empty()) return;
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiGpuVertex)), uiVertices.data(),
                 GL_STREAM_DRAW);
    // The index data lands in the UI's own index buffer because its vertex array was bound above.
    // With another one bound, this would overwrite that array's indices.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiIndices.size() * sizeof(uint32_t)),
                 uiIndices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(uiIndices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += static_cast<int64_t>(uiIndices.size() / 3);
}

// Uploads come first, then the shadow map, the reflection, the scene, the post-processing, the UI,
// the capture and the copy to the window. Each step reads what an earlier one left on the GPU, so
// they can't be swapped freely. Framebuffer and viewport are set again for each step, as the one
// before may have changed them.
void GlRenderer::Draw(const RenderFrame& f, int drawableWidth, int drawableHeight, FrameStats& stats, Bitmap* capture) {
    State& s = *s_;
    s.EnsureFrameTargets(f);
    s.SyncBatches(f);

    // This frame's instances, in one buffer.
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    const size_t bytes = f.instances.size() * sizeof(GpuInstance);
    if (bytes > s.instanceCapacity) {
        // Growing to at least double means that a slowly rising count causes few reallocations: at
        // 1000 bytes, a need for 1100 gives 2000. The buffer never shrinks, and its contents
        // needn't be kept because they are written anew each frame.
        s.instanceCapacity = std::max(bytes, s.instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), f.instances.data());

    // Particle billboards of every camera, with enough quad indices for all of them.
    if (!f.particleVertices.empty()) {
        const size_t quads = f.particleVertices.size() / 4;
        // The index upload below binds an index buffer, which would otherwise be stored in
        // whatever vertex array happened to be bound.
        glBindVertexArray(0);
        // The index pattern depends only on a quad's number and not on the particles, so it is
        // rebuilt only when the capacity grows. The vertices are sent every frame.
        if (quads > s.particleQuadCapacity) {
            s.particleQuadCapacity = std::max(quads, s.particleQuadCapacity * 2);
            std::vector<uint32_t> idx(s.particleQuadCapacity * 6);
            for (size_t q = 0; q < s.particleQuadCapacity; ++q) {
                // Quad 2 owns vertices 8 to 11 and gets the triangles 8, 10, 9 and 8, 11, 10,
                // which share the edge from 8 to 10.
                const auto b = static_cast<uint32_t>(q * 4);
                uint32_t* p = &idx[q * 6];
                // Clockwise on screen like every front face.
                p[0] = b, p[1] = b + 2, p[2] = b + 1, p[3] = b, p[4] = b + 3, p[5] = b + 2;
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.particleIbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                         GL_STATIC_DRAW);
        }
        glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
        const size_t pb = f.particleVertices.size() * sizeof(ParticleVertex);
        if (pb > s.particleVertexCapacity) {
            s.particleVertexCapacity = std::max(pb, s.particleVertexCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.particleVertexCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(pb), f.particleVertices.data());
    }

    // Shadow map.
    if (f.shadow.enabled && f.shadow.mapSize > 0) {
        s.EnsureShadowMap(f.shadow.mapSize);
        glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
        glViewport(0, 0, s.shadowSize, s.shadowSize);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths a little away from the light, more on slanted faces. Without it
        // the limited precision of the map would let surfaces shadow themselves in stripes. It is
        // switched off right after, so the visible meshes keep their true depth.
        glPolygonOffset(1.5f, 3.f);
        glUseProgram(s.depth);
        glUniformMatrix4fv(s.depthViewProjection, 1, GL_FALSE, &f.shadow.lightViewProjection[0][0]);
        s.DrawMeshes(f.shadow.casters, f, stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // The mirrored world for reflective water, then the 3D picture camera by camera.
    s.DrawReflection(f, stats);
    // The shadow and reflection passes left their own framebuffer and viewport behind. The clear
    // to black also gives a defined picture when there is no camera, or when the first one doesn't
    // clear its colour.
    glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFbo);
    glViewport(0, 0, s.sceneW, s.sceneH);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Cameras share one picture and draw in list order, so a later one lands on top and its clear
    // flags decide what remains of those before it.
    for (const CameraPass& c : f.cameras) s.DrawCamera(c, f, stats);

    // Resolve and scale onto the frame (through the post-processing when on), then the UI at full size.
    if (f.post.enabled) {
        s.DrawPost(f, stats);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.frameFbo);
        const bool sameSize = s.sceneW == s.frameW && s.sceneH == s.frameH;
        // A multisampled scene always has the frame's size, so it is resolved pixel for pixel as
        // GL demands. Only a smaller scene, which has a single sample, is stretched with linear
        // filtering.
        glBlitFramebuffer(0, 0, s.sceneW, s.sceneH, 0, 0, s.frameW, s.frameH, GL_COLOR_BUFFER_BIT,
                          sameSize ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
    if (f.ui) s.DrawUi(*f.ui, s.frameW, s.frameH, stats);

    // Taken after the UI and before the copy to the window, so it shows the complete frame at the
    // game's own size, whatever size the window has. GL returns the bottom row first.
    if (capture) {
        capture->width = s.frameW;
        capture->height = s.frameH;
        // Four bytes per pixel, widened before multiplying so that a large frame can't overflow an
        // int. glReadPixels doesn't check the length, so the room has to be there first.
        capture->rgba.resize(static_cast<size_t>(s.frameW) * static_cast<size_t>(s.frameH) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frameFbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, s.frameW, s.frameH, GL_RGBA, GL_UNSIGNED_BYTE, capture->rgba.data());
    }

    // Onto the window (stretched when the game renders at another size than the window has).
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.windowFbo);
    glBlitFramebuffer(0, 0, s.frameW, s.frameH, 0, 0, std::max(1, drawableWidth), std::max(1, drawableHeight),
                      GL_COLOR_BUFFER_BIT,
                      (drawableWidth == s.frameW && drawableHeight == s.frameH) ? GL_NEAREST : GL_LINEAR);
    // Leaves the window's framebuffer and no vertex array bound, so GL code that runs after this
    // can't draw into the frame or alter a mesh's inputs by accident.
    glBindFramebuffer(GL_FRAMEBUFFER, s.windowFbo);
    glBindVertexArray(0);

    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        // An error that comes back every frame would flood the log. The counter is static, so the
        // limit of five holds for the whole run and is shared by all renderers.
        static int reported = 0;
        if (reported++ < 5) Log::Error("render", "GL error " + std::to_string(e) + " in a frame");
    }
}

}  // namespace engine
