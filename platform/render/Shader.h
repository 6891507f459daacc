// Shaders by name: GLSL 4.50 programs with their render state (queue, blend, depth, culling)
// and property defaults; the built-in "Lit", "Unlit" and "Hidden/Error"; shader assets from
// content; process-wide globals (floats, colours, textures, keywords) that every draw sees.
//
// The GLSL contract of a shader (see BuiltinShaders.cpp for two complete ones):
//   vertex inputs    0 a_position (vec3), 1 a_normal (vec3), 2 a_uv (vec2), 3 a_color (vec4),
//                    4 a_bones (uvec4), 5 a_weights (vec4)
//   uniforms         u_ObjectToWorld, u_WorldToView, u_Projection (mat4); u_Skinned (int) with
//                    the skin matrices in the storage buffer at binding 0 (mat4 u_Bones[]);
//                    u_LightCount (int), u_LightDirection[4], u_LightColor[4] (vec4, toward the
//                    light, linear colour times intensity), u_Ambient (vec4); u_Time (vec4)
//   properties       every colour, float and texture of the material (and every global) under
//                    its own name ("_Color", "_MainTex"); colours arrive linear; a texture
//                    the material lacks samples white
//   keywords         each enabled keyword is a #define after the #version line
// A shader that does not compile or link logs the driver's text in one error line and draws
// in the error colour (magenta).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/catalog/SerialisedFields.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/mesh/ShaderPropertyId.h"

namespace Tamsel::Engine {
class Texture;
}

namespace Tamsel::Render {

enum class BlendMode { Opaque, Alpha, Additive };
enum class CompareFunction { Always, Less, LessEqual, Equal, GreaterEqual, Greater };
enum class CullMode { Off, Back, Front };

inline constexpr int kQueueGeometry = 2000;
inline constexpr int kQueueTransparent = 3000;
// Queues above this draw back to front after the opaque ones.
inline constexpr int kQueueLastOpaque = 2500;

struct ShaderSource {
    std::string name;
    std::string vertex;
    std::string fragment;
    int queue = kQueueGeometry;
    BlendMode blend = BlendMode::Opaque;
    bool zwrite = true;
    CompareFunction ztest = CompareFunction::LessEqual;
    CullMode cull = CullMode::Back;
    std::map<std::string, glm::vec4> colors = {};  // defaults of properties
    std::map<std::string, float> floats = {};
};

class Shader {
public:
    // The shader of that name; none for a name that is neither built in nor registered.
    static std::shared_ptr<Shader> Find(const std::string& name);
    // Adds or replaces a shader (an existing one is compiled again on next use).
    static void Register(ShaderSource source);
    // Compiles every known shader's plain variant now (failures log as on first use).
    static void WarmupAllShaders();
    // The names of every known shader.
    static std::vector<std::string> Names();

    // The process-wide id of a property name, for the materials' by-id properties.
    static int PropertyToID(const std::string& name) { return Engine::ShaderPropertyId::PropertyToID(name); }

    // Globals every draw sees (a material's own property of the same name wins).
    static void SetGlobalFloat(const std::string& name, float value);
    static void SetGlobalColor(const std::string& name, const glm::vec4& value);
    static void SetGlobalTexture(const std::string& name, std::shared_ptr<Engine::Texture> texture);
    static float GetGlobalFloat(const std::string& name);
    static void EnableKeyword(const std::string& keyword);
    static void DisableKeyword(const std::string& keyword);
    static bool IsKeywordEnabled(const std::string& keyword);

    const std::string& name() const { return source_.name; }
    const ShaderSource& source() const { return source_; }
    int renderQueue() const { return source_.queue; }

    // The GL program of a keyword set, compiled on first use; 0 when it did not compile.
    unsigned Program(const std::set<std::string>& keywords);
    // Whether the plain variant compiles (compiling it when not done yet).
    bool isSupported();

    explicit Shader(ShaderSource source) : source_(std::move(source)) {}
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

private:
    ShaderSource source_;
    std::map<std::set<std::string>, unsigned> programs_;
};

// The globals as the renderer reads them.
struct ShaderGlobals {
    std::map<std::string, float> floats;
    std::map<std::string, glm::vec4> colors;
    std::map<std::string, std::shared_ptr<Engine::Texture>> textures;
    std::set<std::string> keywords;
    static ShaderGlobals& Instance();
};

// A shader as content: a data asset of class "ShaderAsset" whose fields name the shader, its
// GLSL and its state; Register() makes it known by name.
//   {"class": "ShaderAsset", "fields": {"shaderName": "Custom/Glow", "vertex": "...",
//    "fragment": "...", "queue": 3000, "blend": "Alpha", "zwrite": false, "ztest": "LessEqual",
//    "cull": "Back", "colors": {"_Color": [1, 1, 1, 1]}, "floats": {"_Glow": 2}}}
class ShaderAsset : public Engine::ScriptableObject {
public:
    ~ShaderAsset() override;
    void Register() const;
    ShaderSource source;
};
void ReadFields(Catalog::FieldReader& r, ShaderAsset& asset);

// Registers every shader asset ("*.asset" of class ShaderAsset) of a folder, in name order;
// the number registered, or -1 with the first file's fault (nothing after it is registered).
int RegisterShaderAssets(const std::string& folder, std::string& error);

}  // namespace Tamsel::Render
