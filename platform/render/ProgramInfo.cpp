/*
 * Asks GL once for the active uniforms of a program and keeps the answer in a process-wide map
 * keyed by program id. The first call of Of fills the entry and later calls return the same one,
 * until Forget erases it.
 */
#include "platform/render/ProgramInfo.h"

#include "platform/render/Gl.h"

namespace Tamsel::Render {
namespace {
std::unordered_map<unsigned, ProgramInfo>& Infos() {
    // Left undestroyed on purpose, so Forget still works from destructors that run during exit.
    static auto* infos = new std::unordered_map<unsigned, ProgramInfo>;
    return *infos;
}
}  // namespace

ProgramInfo& ProgramInfo::Of(unsigned program) {
    auto& infos = Infos();
    if (auto it = infos.find(program); it != infos.end()) return it->second;
    ProgramInfo info;
    GLint count = 0;
    gl.GetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gl.GetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        std::string n(name, static_cast<size_t>(length));
        const GLint location = gl.GetUniformLocation(program, n.c_str());
        if (!n.empty() && n[0] == '_') {
            info.properties.push_back({n, location, type});
        } else {
            // GL reports an array by its first element: "u_a[0]" has 6 characters and is cut to 3,
            // "u_a".
            if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
            info.builtins[n] = location;
        }
    }
    return infos.emplace(program, std::move(info)).first->second;
}

void ProgramInfo::Forget(unsigned program) { Infos().erase(program); }

// GL ignores uniform writes to location -1, the result for an unknown name.
int ProgramInfo::Builtin(const char* name) const {
    auto it = builtins.find(name);
    return it == builtins.end() ? -1 : it->second;
}

}  // namespace Tamsel::Render
