#pragma once
// GLSL ES 3.00 sources of the renderer. Lighting is per pixel with face normals taken from the
// screen-space slope of the world position: every mesh is flat shaded, so this is exact and needs
// no normal matrix for scaled parts.

namespace engine::shaders {

// Meshes, instanced: per vertex position and uv, per instance the model matrix and material.
inline constexpr const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
layout(location = 8) in vec4 aParams;
uniform mat4 uViewProjection;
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
    vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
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
inline constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProjection;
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
inline constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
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
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aTextured;
uniform vec2 uScreenSize;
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

}  // namespace engine::shaders
