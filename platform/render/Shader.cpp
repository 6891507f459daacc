/*
 * Keeps the shaders in one registry by name and turns their GLSL into GL programs on demand. The
 * registry starts with the built-in sources; content arrives as a ShaderAsset, whose fields
 * ReadFields puts into a ShaderSource and whose Register() adds it under its name. Shader::Program
 * does the compiling: it puts the keyword defines into both stages, links them and keeps the
 * result per keyword set. The global setters only write to ShaderGlobals and compile nothing.
 */
#include "platform/render/Shader.h"

#include <algorithm>

#include "platform/catalog/DataAsset.h"
#include "platform/engine/Console.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/Gl.h"
#include "platform/render/ProgramInfo.h"
#include "platform/render/RenderDevice.h"

namespace Tamsel::Render {
namespace {

const Catalog::RegisterDataAsset<ShaderAsset> kShaderAsset{"ShaderAsset"};

// The built-in shaders go in when the map is first used, so they are present before the first
// Find, and a Register under the same name replaces one of them.
std::map<std::string, std::shared_ptr<Shader>>& Registry() {
    static std::map<std::string, std::shared_ptr<Shader>> shaders = [] {
        std::map<std::string, std::shared_ptr<Shader>> builtIn;
        for (auto& source : BuiltinShaderSources()) {
            // The name is copied first because the source, name included, is moved into the shader
            // before the map key is evaluated.
            std::string name = source.name;
            builtIn[name] = std::make_shared<Shader>(std::move(source));
        }
        return builtIn;
    }();
    return shaders;
}

// The driver's log on one line.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Inserts the keyword defines after the #version line (or at the top).
std::string WithKeywords(const std::string& source, const std::set<std::string>& keywords) {
    std::string defines;
    for (const auto& k : keywords) defines += "#define " + k + " 1\n";
    // GLSL wants #version ahead of the defines. With the keyword FOG, "#version 450 core", "void
    // main..." becomes "#version 450 core", "#define FOG 1", "void main...".
    if (source.rfind("#version", 0) == 0) {
        const size_t end = source.find('\n');
        if (end == std::string::npos) return source + "\n" + defines;
        return source.substr(0, end + 1) + defines + source.substr(end + 1);
    }
    return "#version 450 core\n" + defines + source;
}

// Returns a shader object that the caller must delete, or 0 with the stage and the driver's text
// in `log`.
GLuint Compile(GLenum stage, const std::string& text, std::string& log) {
    const GLuint shader = gl.CreateShader(stage);
    const char* source = text.c_str();
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The length GL reports includes the closing null and may be 0, so the buffer has at least
        // one character; reading it back through c_str() cuts it at the null.
        std::string text2(static_cast<size_t>(std::max(length, 1)), '\0');
        gl.GetShaderInfoLog(shader, length, nullptr, text2.data());
        log = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + OneLine(text2.c_str());
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderGlobals& ShaderGlobals::Instance() {
    static ShaderGlobals globals;
    return globals;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
}

// Replacing puts a new Shader in the map, with no programs yet. Whoever still holds the old
// pointer goes on with the old source and its programs.
void Shader::Register(ShaderSource source) {
    std::string name = source.name;
    Registry()[name] = std::make_shared<Shader>(std::move(source));
}

void Shader::WarmupAllShaders() {
    // The empty set is the variant without keywords; variants with keywords still compile on their
    // first use.
    for (auto& [name, shader] : Registry()) shader->Program({});
}

std::vector<std::string> Shader::Names() {
    std::vector<std::string> names;
    for (const auto& [name, shader] : Registry()) names.push_back(name);
    return names;
}

void Shader::SetGlobalFloat(const std::string& name, float value) { ShaderGlobals::Instance().floats[name] = value; }
void Shader::SetGlobalColor(const std::string& name, const glm::vec4& value) {
    ShaderGlobals::Instance().colors[name] = value;
}
void Shader::SetGlobalTexture(const std::string& name, std::shared_ptr<Engine::Texture> texture) {
    ShaderGlobals::Instance().textures[name] = std::move(texture);
}
float Shader::GetGlobalFloat(const std::string& name) {
    const auto& floats = ShaderGlobals::Instance().floats;
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
}
void Shader::EnableKeyword(const std::string& keyword) { ShaderGlobals::Instance().keywords.insert(keyword); }
void Shader::DisableKeyword(const std::string& keyword) { ShaderGlobals::Instance().keywords.erase(keyword); }
bool Shader::IsKeywordEnabled(const std::string& keyword) {
    return ShaderGlobals::Instance().keywords.count(keyword) != 0;
}

Shader::~Shader() {
    // Programs die with the context at exit; only a live device can delete them earlier.
    if (!RenderDevice::Instance().Ready()) return;
    for (auto& [keys, program] : programs_) {
        if (!program) continue;
        gl.DeleteProgram(program);
        // GL may give the same number to a later program, so what is remembered under it has to go
        // with the program.
        ProgramInfo::Forget(program);
    }
}

// A failed variant is stored as 0, so it logs its error once and is not compiled again on each
// draw. Without a ready device nothing is stored, and a later call tries again.
unsigned Shader::Program(const std::set<std::string>& keywords) {
    if (auto it = programs_.find(keywords); it != programs_.end()) return it->second;
    if (!RenderDevice::Instance().Ready()) return 0;
    std::string log;
    GLuint program = 0;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, WithKeywords(source_.vertex, keywords), log);
    // The fragment stage is skipped after a vertex failure, which leaves the vertex message in
    // `log`.
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, WithKeywords(source_.fragment, keywords), log) : 0;
    if (vertex && fragment) {
        program = gl.CreateProgram();
        gl.AttachShader(program, vertex);
        gl.AttachShader(program, fragment);
        gl.LinkProgram(program);
        GLint ok = 0;
        gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            GLint length = 0;
            gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
            gl.GetProgramInfoLog(program, length, nullptr, text.data());
            log = "link: " + OneLine(text.c_str());
            gl.DeleteProgram(program);
            program = 0;
        }
    }
    // The stages are no longer needed once linking is done; GL keeps an attached shader until its
    // program lets go of it, so this does not harm the program.
    if (vertex) gl.DeleteShader(vertex);
    if (fragment) gl.DeleteShader(fragment);
    if (!program) {
        std::string variant;
        // For the keywords FOG and RIM this gives " (FOG, RIM)"; the plain variant adds nothing to
        // the message.
        for (const auto& k : keywords) variant += (variant.empty() ? " (" : ", ") + k;
        if (!variant.empty()) variant += ")";
        Engine::Console::LogError("Shader " + source_.name + variant + " does not compile: " + log);
    }
    programs_[keywords] = program;
    return program;
}

bool Shader::isSupported() { return Program({}) != 0; }

ShaderAsset::~ShaderAsset() = default;

void ShaderAsset::Register() const { Shader::Register(source); }

void ReadFields(Catalog::FieldReader& r, ShaderAsset& asset) {
    auto& s = asset.source;
    r.Read("shaderName", s.name);
    r.Read("vertex", s.vertex);
    r.Read("fragment", s.fragment);
    r.Read("queue", s.queue);
    r.Read("zwrite", s.zwrite);
    std::string blend, ztest, cull;
    r.Read("blend", blend);
    r.Read("ztest", ztest);
    r.Read("cull", cull);
    Engine::OrderedMap<std::string, glm::vec4> colors;
    Engine::OrderedMap<std::string, float> floats;
    r.Read("colors", colors);
    r.Read("floats", floats);
    // Entries are merged by key, so defaults already in the source stay unless the asset names
    // them too.
    for (const auto& [k, v] : colors) s.colors[k] = v;
    for (const auto& [k, v] : floats) s.floats[k] = v;
    // Translates a state name to its number. Empty text leaves `out` as it was; an unknown name
    // also leaves it and reports the field through the reader.
    auto pick = [&](const std::string& text, const char* field,
                    std::initializer_list<std::pair<const char*, int>> names, int& out) {
        if (text.empty()) return;
        for (const auto& [n, v] : names) {
            if (text == n) {
                out = v;
                return;
            }
        }
        r.Fail("field " + r.where() + "." + field + ": unknown value \"" + text + "\"");
    };
    // The numbers in the tables below are cast back to the enums, so they must follow the order of
    // the enumerators in Shader.h: "Additive" gives 2, which is BlendMode::Additive.
    int b = static_cast<int>(s.blend), z = static_cast<int>(s.ztest), c = static_cast<int>(s.cull);
    pick(blend, "blend", {{"Opaque", 0}, {"Alpha", 1}, {"Additive", 2}}, b);
    pick(ztest, "ztest",
         {{"Always", 0}, {"Less", 1}, {"LessEqual", 2}, {"Equal", 3}, {"GreaterEqual", 4}, {"Greater", 5}}, z);
    pick(cull, "cull", {{"Off", 0}, {"Back", 1}, {"Front", 2}}, c);
    s.blend = static_cast<BlendMode>(b);
    s.ztest = static_cast<CompareFunction>(z);
    s.cull = static_cast<CullMode>(c);
}

}  // namespace Tamsel::Render
