// Shader sources. Lighting: a wrapped Lambert sun with a PCF-filtered shadow map, hemispheric ambient,
// emissive colour, and window glass (vertex colour alpha 0) that glows with the light's window colour.
#include "platform/render/Shaders.h"

namespace hr::shaders {

const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec3 a_blendPosition;
layout(location = 5) in vec3 a_blendNormal;
layout(location = 6) in vec4 a_model0;
layout(location = 7) in vec4 a_model1;
layout(location = 8) in vec4 a_model2;
layout(location = 9) in vec4 a_model3;
layout(location = 10) in vec4 a_normal0;
layout(location = 11) in vec4 a_normal1;
layout(location = 12) in vec4 a_normal2;
layout(location = 13) in vec4 a_extra;
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_lightPos;
out vec3 v_world;
out float v_opacity;
void main() {
    float w = clamp(a_extra.x, 0.0, 100.0) * 0.01;
    v_opacity = a_extra.y;
    vec3 p = a_position + a_blendPosition * w;
    vec3 n = a_normal + a_blendNormal * w;
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(p, 1.0);
    v_normal = mat3(a_normal0.xyz, a_normal1.xyz, a_normal2.xyz) * n;
    v_uv = a_uv;
    v_color = a_color;
    v_world = world.xyz;
    v_lightPos = u_lightViewProj * world;
    gl_Position = u_viewProj * world;
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_lightPos;
in vec3 v_world;
in float v_opacity;
uniform vec4 u_color;
uniform vec3 u_emissive;
uniform sampler2D u_texture;
uniform int u_hasTexture;
uniform int u_unlit;
uniform sampler2DShadow u_shadowMap;
uniform vec2 u_shadowTexel;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_skyColor;
uniform vec3 u_groundColor;
uniform float u_shadowStrength;
uniform vec3 u_windowGlow;
uniform float u_windowTint;
uniform vec3 u_cameraPos;
out vec4 o_color;

float ShadowFactor(vec3 n) {
    vec3 c = v_lightPos.xyz / v_lightPos.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, u_toLight), 0.0, 1.0);
    float bias = 0.0006 + 0.0015 * slope;
    float sum = 0.0;
    // 4x4 taps between texels: the hardware compare blends each, so edges read soft.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            vec2 o = (vec2(float(x), float(y)) - 0.5) * u_shadowTexel * 1.5;
            sum += texture(u_shadowMap, vec3(c.xy + o, c.z - bias));
        }
    return sum / 4.0;
}

void main() {
    vec4 tex = u_hasTexture != 0 ? texture(u_texture, v_uv) : vec4(1.0);
    float glass = 1.0 - v_color.a;
    vec3 albedo = u_color.rgb * tex.rgb * v_color.rgb;
    // Glass keeps most of its own colour so windows read as windows on any family colour.
    albedo = mix(albedo, v_color.rgb * mix(vec3(1.0), u_color.rgb, 0.3), glass);
    float alpha = u_color.a * tex.a * v_opacity;
    if (u_unlit != 0) {
        o_color = vec4(albedo + u_emissive, alpha);
        return;
    }
    vec3 n = normalize(v_normal);
    float ndl = dot(n, u_toLight);
    float diffuse = clamp(ndl * 0.85 + 0.15, 0.0, 1.0);
    float shadow = ndl > 0.0 ? ShadowFactor(n) : 0.0;
    float lit = diffuse * mix(1.0 - u_shadowStrength, 1.0, shadow);
    vec3 ambient = mix(u_groundColor, u_skyColor, n.y * 0.5 + 0.5);
    vec3 color = albedo * (ambient + u_lightColor * lit);
    // A faint sky sheen on glass and a soft rim keep the low-poly shapes readable in dark themes.
    vec3 view = normalize(u_cameraPos - v_world);
    float fresnel = pow(1.0 - clamp(dot(n, view), 0.0, 1.0), 4.0);
    color += u_skyColor * fresnel * (0.12 + 0.35 * glass);
    float peak = max(max(u_color.r, u_color.g), max(u_color.b, 0.01));
    vec3 glow = u_windowGlow * mix(vec3(1.0), u_color.rgb / peak, u_windowTint);
    color += u_emissive * (1.0 + glass) + glow * glass;
    o_color = vec4(color, alpha);
}
)";

const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec3 a_blendPosition;
layout(location = 6) in vec4 a_model0;
layout(location = 7) in vec4 a_model1;
layout(location = 8) in vec4 a_model2;
layout(location = 9) in vec4 a_model3;
layout(location = 13) in vec4 a_extra;
uniform mat4 u_lightViewProj;
void main() {
    float w = clamp(a_extra.x, 0.0, 100.0) * 0.01;
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    gl_Position = u_lightViewProj * model * vec4(a_position + a_blendPosition * w, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A quad made from the vertex id: corners (-0.5..0.5) scaled by u_size and placed by u_mvp.
const char* const kSpriteVertex = R"(#version 300 es
uniform mat4 u_mvp;
uniform vec2 u_size;
out vec2 v_uv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    v_uv = corner;
    gl_Position = u_mvp * vec4((corner - 0.5) * u_size, 0.0, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform int u_hasTexture;
uniform vec4 u_color;
out vec4 o_color;
void main() {
    vec4 tex = u_hasTexture != 0 ? texture(u_texture, v_uv) : vec4(1.0);
    o_color = tex * u_color;
}
)";

// Screen-space GUI: rounded rectangles (signed distance to the corner arcs gives smooth edges),
// images and glyphs from the font atlas (red channel = coverage), with an optional gradient.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec4 a_shape;
layout(location = 5) in vec2 a_gradient;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec4 v_shape;
out vec2 v_gradient;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_shape = a_shape;
    v_gradient = a_gradient;
    vec2 ndc = vec2(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec4 v_shape;  // half size x, y, corner radius, mode (0 image, 1 glyph)
in vec2 v_gradient;
uniform sampler2D u_texture;
uniform sampler2D u_gradientTexture;
out vec4 o_color;
void main() {
    vec4 grad = texture(u_gradientTexture, v_gradient);
    // One read serves both kinds: a software driver runs both sides of the branch.
    vec4 tex = texture(u_texture, v_uv);
    if (v_shape.w > 0.5) {
        o_color = vec4(v_color.rgb * grad.rgb, v_color.a * tex.r);
        return;
    }
    vec2 hs = v_shape.xy;
    float r = min(v_shape.z, min(hs.x, hs.y));
    vec2 q = abs(v_local) - (hs - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float edge = clamp(0.5 - d, 0.0, 1.0);
    o_color = vec4(v_color.rgb * tex.rgb * grad.rgb, v_color.a * tex.a * edge);
}
)";

// The frame's one full-screen pass: a triangle that covers the screen, sampling the scene texture.
const char* const kPostVertex = R"(#version 300 es
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Edge-directed anti-aliasing on luma (FXAA), then an optional blur and vignette. The blur is built
// in only with BLUR defined: a software driver runs both sides of a branch, so its taps would cost
// every frame that has no blur.
const char* const kPostFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D u_scene;
uniform vec2 u_texel;     // 1 / frame size
uniform int u_fxaa;
uniform float u_vignette;
#ifdef BLUR
uniform float u_blur;     // radius in pixels
#endif
out vec4 o_color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(vec2 uv) { return texture(u_scene, uv).rgb; }
vec3 Fxaa(vec2 uv) {
    vec3 m = At(uv);
    vec3 nw = At(uv + vec2(-1.0, -1.0) * u_texel), ne = At(uv + vec2(1.0, -1.0) * u_texel);
    vec3 sw = At(uv + vec2(-1.0, 1.0) * u_texel), se = At(uv + vec2(1.0, 1.0) * u_texel);
    float lNW = Luma(nw), lNE = Luma(ne), lSW = Luma(sw), lSE = Luma(se), lM = Luma(m);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    float range = lMax - lMin;
    if (range < max(0.0312, lMax * 0.125)) return m;  // no edge worth smoothing
    // The edge runs across the steepest luma change; sample along it.
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * u_texel;
    vec3 a = 0.5 * (At(uv + dir * (1.0 / 3.0 - 0.5)) + At(uv + dir * (2.0 / 3.0 - 0.5)));
    vec3 b = a * 0.5 + 0.25 * (At(uv - dir * 0.5) + At(uv + dir * 0.5));
    float lB = Luma(b);
    vec3 edge = (lB < lMin || lB > lMax) ? a : b;
    // A pixel that stands out from all its neighbours is a feature thinner than a pixel (a board's
    // rim, a far grid line): blend it toward their mean, as its coverage would have.
    float lMean = (lNW + lNE + lSW + lSE) * 0.25;
    float sub = clamp(abs(lMean - lM) / range, 0.0, 1.0);
    sub = sub * sub * (3.0 - 2.0 * sub);
    return mix(edge, (nw + ne + sw + se + m * 4.0) * 0.125, sub * sub * 0.75);
}
void main() {
    vec3 c = u_fxaa != 0 ? Fxaa(v_uv) : At(v_uv);
#ifdef BLUR
    {
        vec3 sum = c;
        float n = 1.0;
        for (int i = 0; i < 8; ++i) {
            float a = float(i) * 0.785398;
            vec2 o = vec2(cos(a), sin(a)) * u_texel * u_blur;
            sum += At(v_uv + o) + At(v_uv + o * 0.5);
            n += 2.0;
        }
        c = sum / n;
    }
#endif
    if (u_vignette > 0.0) {
        vec2 d = v_uv - 0.5;
        c *= 1.0 - u_vignette * smoothstep(0.2, 0.75, dot(d, d) * 2.0);
    }
    o_color = vec4(c, 1.0);
}
)";

}  // namespace hr::shaders
