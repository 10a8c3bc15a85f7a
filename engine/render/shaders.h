#pragma once
// GLSL ES 3.00 sources of the renderer. Lighting is per pixel with face normals taken from the
// screen-space slope of the world position: every mesh is flat shaded, so this is exact and needs
// no normal matrix for scaled parts.
//
// The vertex shaders' inputs are not written in their text: each program's input list below names
// the attribute locations, the layout lines are written from it (VertexSource), and the renderer
// points its vertex buffers at the same named locations.
#include <initializer_list>
#include <span>
#include <string>

namespace engine::shaders {

// Attribute locations.
namespace loc {
// Meshes (the lit and depth programs): per vertex,
inline constexpr unsigned kPosition = 0;  // also the first input of the particle, UI and water programs
inline constexpr unsigned kUv = 1;
// then per instance, the model matrix by columns (kModel .. kModel + 3) and the material.
inline constexpr unsigned kModel = 2;
inline constexpr unsigned kColor = 6;
inline constexpr unsigned kEmission = 7;
inline constexpr unsigned kParams = 8;
inline constexpr unsigned kFirstInstance = kModel, kLastInstance = kParams;
// Particles: corner and colour after the position.
inline constexpr unsigned kParticleCorner = 1;
inline constexpr unsigned kParticleColor = 2;
// The UI: uv, colour and the font-coverage flag after the position.
inline constexpr unsigned kUiUv = 1;
inline constexpr unsigned kUiColor = 2;
inline constexpr unsigned kUiTextured = 3;
}  // namespace loc

struct Input {
    unsigned location;
    const char* declaration;  // type and name, e.g. "vec3 aPosition"
};

inline constexpr Input kMeshVertexInputs[] = {{loc::kPosition, "vec3 aPosition"}, {loc::kUv, "vec2 aUv"}};
// Per instance: what GpuInstance holds, in its order.
inline constexpr Input kInstanceInputs[] = {
    {loc::kModel, "vec4 aModel0"},     {loc::kModel + 1, "vec4 aModel1"}, {loc::kModel + 2, "vec4 aModel2"},
    {loc::kModel + 3, "vec4 aModel3"}, {loc::kColor, "vec4 aColor"},      {loc::kEmission, "vec4 aEmission"},
    {loc::kParams, "vec4 aParams"},
};
inline constexpr Input kParticleInputs[] = {
    {loc::kPosition, "vec3 aPosition"}, {loc::kParticleCorner, "vec2 aCorner"}, {loc::kParticleColor, "vec4 aColor"}};
inline constexpr Input kUiInputs[] = {{loc::kPosition, "vec2 aPosition"},
                                      {loc::kUiUv, "vec2 aUv"},
                                      {loc::kUiColor, "vec4 aColor"},
                                      {loc::kUiTextured, "float aTextured"}};
inline constexpr Input kWaterInputs[] = {{loc::kPosition, "vec3 aPosition"}};

// A vertex shader's whole text: the version line, a layout line for each input of each list in
// order, then `body` (its uniforms, outputs and main).
std::string VertexSource(std::initializer_list<std::span<const Input>> inputs, const char* body);

// Meshes, instanced: per vertex position and uv, per instance the model matrix and material.
// Inputs: kMeshVertexInputs, kInstanceInputs.
inline constexpr const char* kLitVertexBody = R"(uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
out vec4 vParams;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv;
    vColor = aColor;
    vEmission = aEmission;
    vParams = aParams;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
precision mediump sampler2DArray;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
in vec4 vParams;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec4 uPointLight;       // position and range (0: none)
uniform vec3 uPointLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform sampler2DArray uTextures;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProjection;
uniform int uShadowMode;      // 0 none, 1 hard, 2 soft
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uFaceSign;      // -1 when drawn through a mirror, whose screen slopes turn the other way
out vec4 fragColor;

float Shadow(vec3 n, float ndl) {
    if (uShadowMode == 0 || vParams.y < 0.5 || ndl <= 0.0) return 1.0;
    // Push the lookup off the surface a little, more on faces that turn from the light.
    vec3 p = vWorld + n * (0.04 + 0.08 * (1.0 - ndl));
    vec4 lp = uLightViewProjection * vec4(p, 1.0);
    vec3 s = lp.xyz / lp.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float bias = 0.0015;
    float lit;
    if (uShadowMode == 1) {
        lit = texture(uShadowMap, vec3(s.xy, s.z - bias));
    } else {
        float t = uShadowTexel * 1.25;
        lit = 0.25 * (texture(uShadowMap, vec3(s.xy + vec2(-t, -t), s.z - bias)) +
                      texture(uShadowMap, vec3(s.xy + vec2( t, -t), s.z - bias)) +
                      texture(uShadowMap, vec3(s.xy + vec2(-t,  t), s.z - bias)) +
                      texture(uShadowMap, vec3(s.xy + vec2( t,  t), s.z - bias)));
    }
    return mix(1.0, lit, uShadowStrength);
}

void main() {
    vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld))) * uFaceSign;
    vec3 detail = texture(uTextures, vec3(vUv * vParams.x, vEmission.w)).rgb;
    vec3 albedo = vColor.rgb * detail;
    float ndl = max(dot(n, -uLightDirection), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 color = albedo * (ambient + uLightColor * ndl * Shadow(n, ndl)) + vEmission.rgb;
    if (uPointLight.w > 0.0) {
        vec3 toLight = uPointLight.xyz - vWorld;
        float d = length(toLight);
        float fall = clamp(1.0 - d / uPointLight.w, 0.0, 1.0);
        color += albedo * uPointLightColor * (fall * fall) * max(dot(n, toLight / max(d, 1e-4)), 0.0);
    }
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, vColor.a);
}
)";

// Shadow map: depth only.
// Inputs: kMeshVertexInputs, kInstanceInputs.
inline constexpr const char* kDepthVertexBody = R"(uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Sky gradient behind everything: one triangle over the screen, direction from the inverse view.
inline constexpr const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vDirection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    float y = normalize(vDirection).y;
    vec3 c = y >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(y, 0.6)) : mix(uSkyHorizon, uGround, clamp(-y * 6.0, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

// Billboards, already facing the camera; round soft spots.
// Inputs: kParticleInputs.
inline constexpr const char* kParticleVertexBody = R"(uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
in highp vec3 vWorld;
uniform highp vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
    if (a <= 0.003) discard;
    vec3 c = vColor.rgb;
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        if (uAdditive == 1) a *= 1.0 - f; else c = mix(c, uFogColor, f);
    }
    fragColor = vec4(c, a);
}
)";

// The UI: screen pixels (origin bottom-left), straight alpha, font coverage on glyph vertices, so
// a whole draw list is one draw call.
// Inputs: kUiInputs.
inline constexpr const char* kUiVertexBody = R"(uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out float vTextured;
void main() {
    vUv = aUv;
    vColor = aColor;
    vTextured = aTextured;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vTextured;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float coverage = vTextured > 0.5 ? texture(uAtlas, vUv).r : 1.0;
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// Water: one square per sheet, normals from two drifting ripple maps. What it mirrors is the sky's
// gradient (simple) or the reflection picture at the pixel's place, pushed by the ripples
// (reflective); how much it mirrors follows a fresnel term, so looking down one sees into the water.
// Inputs: kWaterInputs.
inline constexpr const char* kWaterVertexBody = R"(uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kWaterFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec4 uColor;       // rgb, a: opacity looking down
uniform vec4 uWaves;       // tile metres, drift m/s, normal strength, reflectivity
uniform float uTime;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform sampler2D uRipples;
uniform sampler2D uReflection;
uniform int uReflective;
uniform vec2 uTargetSize;  // pixels of the picture drawn into
out vec4 fragColor;

vec3 Sky(vec3 d) {
    float y = max(d.y, 0.0);
    return mix(uSkyHorizon, uSkyTop, pow(y, 0.6));
}

void main() {
    float k = 1.0 / uWaves.x;
    float drift = uWaves.y * uTime;
    vec2 p = vWorld.xz * k;
    vec3 a = texture(uRipples, p + vec2(drift, drift * 0.6) * k).xyz * 2.0 - 1.0;
    vec3 b = texture(uRipples, p * 1.7 + vec2(-drift * 0.5, drift) * k * 1.3).xyz * 2.0 - 1.0;
    vec2 slope = (a.xy + b.xy) * uWaves.z;
    vec3 n = normalize(vec3(slope.x, 1.0, slope.y));
    vec3 toEye = uCameraPosition - vWorld;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-4);
    float cosine = clamp(dot(n, v), 0.0, 1.0);
    float fresnel = (0.02 + 0.98 * pow(1.0 - cosine, 5.0)) * uWaves.w;
    vec3 r = reflect(-v, n);
    vec3 mirrored;
    if (uReflective == 1) {
        vec2 uv = gl_FragCoord.xy / uTargetSize + slope * 0.05;
        mirrored = texture(uReflection, clamp(uv, vec2(0.001), vec2(0.999))).rgb;
    } else {
        mirrored = Sky(r);
    }
    vec3 body = uColor.rgb * (uAmbientSky + uLightColor * max(-uLightDirection.y, 0.0) * 0.5);
    vec3 color = mix(body, mirrored, fresnel);
    float glint = pow(max(dot(r, -uLightDirection), 0.0), 180.0);
    color += uLightColor * glint * 1.5;
    float alpha = mix(uColor.a, 1.0, fresnel);
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((dist - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor, f);
        alpha = mix(alpha, 1.0, f);
    }
    fragColor = vec4(color, alpha);
}
)";

// Post-processing: one triangle over the target, uv 0..1.
inline constexpr const char* kPostVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The bright parts, at a quarter of the size: four filtered taps average 16 pixels; a soft knee
// keeps the glow from switching on at a hard edge.
inline constexpr const char* kBrightFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;     // of the source
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec3 c = 0.25 * (texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb +
                     texture(uSource, vUv + uTexel * vec2( 1.0, -1.0)).rgb +
                     texture(uSource, vUv + uTexel * vec2(-1.0,  1.0)).rgb +
                     texture(uSource, vUv + uTexel * vec2( 1.0,  1.0)).rgb);
    float bright = max(c.r, max(c.g, c.b));
    float knee = 0.25 * uThreshold + 1e-4;
    float soft = clamp(bright - uThreshold + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee);
    float w = max(soft, bright - uThreshold) / max(bright, 1e-4);
    fragColor = vec4(c * w, 1.0);
}
)";

// A 9-tap gaussian in five filtered taps along one direction.
inline constexpr const char* kBlurFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;  // texel size times the direction and the radius
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.2270270270;
    c += texture(uSource, vUv + uStep * 1.3846153846).rgb * 0.3162162162;
    c += texture(uSource, vUv - uStep * 1.3846153846).rgb * 0.3162162162;
    c += texture(uSource, vUv + uStep * 3.2307692308).rgb * 0.0702702703;
    c += texture(uSource, vUv - uStep * 3.2307692308).rgb * 0.0702702703;
    fragColor = vec4(c, 1.0);
}
)";

// Glow added, exposure, the filmic curve, the scene's grade and the vignette. Alpha carries the
// brightness for the smoothing pass after it.
inline constexpr const char* kCompositeFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform float uExposure;
uniform int uToneMapping;
uniform vec3 uTint;
uniform float uSaturation;
uniform float uContrast;
uniform float uVignette;
uniform float uAspect;
out vec4 fragColor;
vec3 Filmic(vec3 x) {
    // A fitted filmic curve: a toe in the darks, a soft shoulder instead of clipping the lights.
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
    vec3 c = texture(uScene, vUv).rgb + texture(uBloom, vUv).rgb * uBloomIntensity;
    c *= uExposure;
    c = uToneMapping == 1 ? Filmic(c) : clamp(c, 0.0, 1.0);
    c *= uTint;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, uSaturation);
    c = (c - 0.5) * uContrast + 0.5;
    vec2 d = (vUv - 0.5) * vec2(uAspect, 1.0);
    float r = length(d) / length(vec2(uAspect, 1.0) * 0.5);
    c *= 1.0 - uVignette * smoothstep(0.45, 1.0, r);
    c = clamp(c, 0.0, 1.0);
    fragColor = vec4(c, dot(c, vec3(0.299, 0.587, 0.114)));
}
)";

// Edge smoothing: where the brightness jumps, blend along the edge found from the four diagonal
// neighbours (a light form of fast approximate anti-aliasing). Also scales onto the frame.
inline constexpr const char* kSmoothFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
    float nw = texture(uSource, vUv + vec2(-1.0, -1.0) * uTexel).a;
    float ne = texture(uSource, vUv + vec2( 1.0, -1.0) * uTexel).a;
    float sw = texture(uSource, vUv + vec2(-1.0,  1.0) * uTexel).a;
    float se = texture(uSource, vUv + vec2( 1.0,  1.0) * uTexel).a;
    vec4 m = texture(uSource, vUv);
    float lo = min(m.a, min(min(nw, ne), min(sw, se)));
    float hi = max(m.a, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.0312, hi * 0.125)) {
        fragColor = vec4(m.rgb, 1.0);
        return;
    }
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, -8.0, 8.0) * uTexel;
    vec3 a = 0.5 * (texture(uSource, vUv - dir / 6.0).rgb + texture(uSource, vUv + dir / 6.0).rgb);
    vec3 b = 0.5 * a + 0.25 * (texture(uSource, vUv - dir * 0.5).rgb + texture(uSource, vUv + dir * 0.5).rgb);
    float lb = dot(b, vec3(0.299, 0.587, 0.114));
    fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

}  // namespace engine::shaders
