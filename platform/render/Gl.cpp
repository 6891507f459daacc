/*
 * Defines the shared table of GL function pointers and fills it by asking EGL for each name in the
 * list.
 */
#include "platform/render/Gl.h"

#include <EGL/egl.h>

namespace Tamsel::Render {

GlFunctions gl;

// Stops at the first null pointer, with the earlier ones already set; missing is written only on
// failure.
bool GlFunctions::Load(const char*& missing) {
#define TAMSEL_GL_LOAD(name, upper)                                             \
    name = reinterpret_cast<PFNGL##upper##PROC>(eglGetProcAddress("gl" #name)); \
    if (!name) {                                                                \
        missing = "gl" #name;                                                   \
        return false;                                                           \
    }
    TAMSEL_GL_FUNCTIONS(TAMSEL_GL_LOAD)
#undef TAMSEL_GL_LOAD
    return true;
}

}  // namespace Tamsel::Render
