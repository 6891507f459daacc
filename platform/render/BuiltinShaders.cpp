/*
 * Builds the list of built-in shaders from GLSL text held in string constants. The shaders share
 * one vertex stage and differ in their fragment stage and render state. The vertex stage writes
 * world-space normals, view depth and both texture coordinates, and the lit and unlit stages read
 * what they need of these by matching names, so renaming an output means changing its readers too.
 * When skinning is on, the blended bone matrix replaces u_ObjectToWorld, because the bones already
 * lead to world space.
 */
#include "platform/render/BuiltinShaders.h"

namespace Tamsel::Render {
namespace {

// The vertex stage every built-in shares: skinned in the vertex shader (four influences from
// the skin matrices in world space), normals by the inverse transpose.
const char* kVertex = R"(#version 450 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in uvec4 a_bones;
layout(location = 5) in vec4 a_weights;
layout(location = 6) in vec2 a_uv2;
uniform mat4 u_ObjectToWorld;
uniform mat4 u_WorldToView;
uniform mat4 u_Projection;
uniform int u_Skinned;
uniform vec4 u_LightmapST;
layout(std430, binding = 0) readonly buffer Bones { mat4 u_Bones[]; };
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_uv2;
out float v_viewDepth;
void main() {
    mat4 m = u_ObjectToWorld;
    if (u_Skinned != 0) {
        m = u_Bones[a_bones.x] * a_weights.x + u_Bones[a_bones.y] * a_weights.y +
            u_Bones[a_bones.z] * a_weights.z + u_Bones[a_bones.w] * a_weights.w;
    }
    vec4 world = m * vec4(a_position, 1.0);
    v_normal = transpose(inverse(mat3(m))) * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    v_uv2 = a_uv2 * u_LightmapST.xy + u_LightmapST.zw;
    vec4 view = u_WorldToView * world;
    v_viewDepth = -view.z;
    gl_Position = u_Projection * view;
}
)";

// Scene fog over view depth (u_FogMode: 0 off, 1 linear, 2 exponential, 3 exponential
// squared; u_FogParams: start, end, density), mixed in linear light.
#define TAMSEL_FOG                                                                                  \
    "in float v_viewDepth;\n"                                                                       \
    "uniform int u_FogMode;\n"                                                                      \
    "uniform vec4 u_FogParams;\n"                                                                   \
    "uniform vec4 u_FogColor;\n"                                                                    \
    "vec3 ApplyFog(vec3 c) {\n"                                                                     \
    "    if (u_FogMode == 0) return c;\n"                                                           \
    "    float z = v_viewDepth, f;\n"                                                               \
    "    if (u_FogMode == 1) f = (u_FogParams.y - z) / max(u_FogParams.y - u_FogParams.x, 1e-5);\n" \
    "    else if (u_FogMode == 2) f = exp(-u_FogParams.z * z);\n"                                   \
    "    else f = exp(-(u_FogParams.z * z) * (u_FogParams.z * z));\n"                               \
    "    return mix(u_FogColor.rgb, c, clamp(f, 0.0, 1.0));\n"                                      \
    "}\n"

// Ambient, lightmap and directional light are summed first and then multiply the albedo; alpha
// takes no light. With ambient 0.2 and one white light whose dot product is 0.5, the sum is 0.7,
// so an albedo of 0.5 gives 0.35 before fog. Linear fog from 10 to 50 at depth 30 gives f = 0.5,
// an even mix with the fog colour. The light arrays hold four entries, so u_LightCount must not
// exceed 4.
const char* kLitFragment = "#version 450 core\n" TAMSEL_FOG R"(
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform int u_LightCount;
uniform vec4 u_LightDirection[4];
uniform vec4 u_LightColor[4];
uniform vec4 u_Ambient;
uniform int u_LightmapOn;
uniform sampler2D u_Lightmap;
in vec2 v_uv2;
out vec4 o_color;
void main() {
    vec4 albedo = _Color * texture(_MainTex, v_uv) * v_color;
    vec3 n = normalize(v_normal);
    vec3 light = u_Ambient.rgb;
    if (u_LightmapOn != 0) light += texture(u_Lightmap, v_uv2).rgb;
    for (int i = 0; i < u_LightCount; ++i) light += u_LightColor[i].rgb * max(dot(n, u_LightDirection[i].xyz), 0.0);
    o_color = vec4(ApplyFog(albedo.rgb * light), albedo.a);
}
)";

// The version directive has to come before the fog declarations, which is why the text is joined
// from pieces. Fog changes the colour but leaves alpha as it was.
const char* kUnlitFragment = "#version 450 core\n" TAMSEL_FOG R"(
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() {
    vec4 c = _Color * texture(_MainTex, v_uv) * v_color;
    o_color = vec4(ApplyFog(c.rgb), c.a);
}
)";

// Reads no uniform, texture or varying, so it needs nothing from the material. Its channels are 0
// or 1, which are the same in sRGB and linear light.
const char* kErrorFragment = R"(#version 450 core
out vec4 o_color;
void main() { o_color = vec4(1.0, 0.0, 1.0, 1.0); }
)";

}  // namespace

// Fields not set here keep the defaults of ShaderSource.
std::vector<ShaderSource> BuiltinShaderSources() {
    std::vector<ShaderSource> shaders;
    shaders.push_back({"Lit", kVertex, kLitFragment});
    shaders.push_back({"Unlit", kVertex, kUnlitFragment});
    ShaderSource transparent{"Unlit/Transparent", kVertex, kUnlitFragment};
    // Blending mixes with what is already in the target, so these draws must come after the opaque
    // ones.
    transparent.queue = kQueueTransparent;
    transparent.blend = BlendMode::Alpha;
    // Writing depth would let a near transparent surface hide one behind it that is drawn later.
    transparent.zwrite = false;
    shaders.push_back(transparent);
    ShaderSource error{kErrorShaderName, kVertex, kErrorFragment};
    // Both sides are drawn, so the error shows from whichever side the mesh is seen.
    error.cull = CullMode::Off;
    shaders.push_back(error);
    return shaders;
}

}  // namespace Tamsel::Render
