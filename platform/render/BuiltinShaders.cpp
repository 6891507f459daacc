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
uniform mat4 u_ObjectToWorld;
uniform mat4 u_WorldToView;
uniform mat4 u_Projection;
uniform int u_Skinned;
layout(std430, binding = 0) readonly buffer Bones { mat4 u_Bones[]; };
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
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
    gl_Position = u_Projection * u_WorldToView * world;
}
)";

const char* kLitFragment = R"(#version 450 core
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform int u_LightCount;
uniform vec4 u_LightDirection[4];
uniform vec4 u_LightColor[4];
uniform vec4 u_Ambient;
out vec4 o_color;
void main() {
    vec4 albedo = _Color * texture(_MainTex, v_uv) * v_color;
    vec3 n = normalize(v_normal);
    vec3 light = u_Ambient.rgb;
    for (int i = 0; i < u_LightCount; ++i) light += u_LightColor[i].rgb * max(dot(n, u_LightDirection[i].xyz), 0.0);
    o_color = vec4(albedo.rgb * light, albedo.a);
}
)";

const char* kUnlitFragment = R"(#version 450 core
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() { o_color = _Color * texture(_MainTex, v_uv) * v_color; }
)";

const char* kErrorFragment = R"(#version 450 core
out vec4 o_color;
void main() { o_color = vec4(1.0, 0.0, 1.0, 1.0); }
)";

}  // namespace

std::vector<ShaderSource> BuiltinShaderSources() {
    std::vector<ShaderSource> shaders;
    shaders.push_back({"Lit", kVertex, kLitFragment});
    shaders.push_back({"Unlit", kVertex, kUnlitFragment});
    ShaderSource transparent{"Unlit/Transparent", kVertex, kUnlitFragment};
    transparent.queue = kQueueTransparent;
    transparent.blend = BlendMode::Alpha;
    transparent.zwrite = false;
    shaders.push_back(transparent);
    ShaderSource error{kErrorShaderName, kVertex, kErrorFragment};
    error.cull = CullMode::Off;
    shaders.push_back(error);
    return shaders;
}

}  // namespace Tamsel::Render
