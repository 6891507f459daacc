/*
 * Opens one surfaceless OpenGL context for the process and records its limits and names. Ready is
 * the gate: it runs Open a single time and remembers the outcome, so code that calls GL has to ask
 * it first. Open works from the display to the context to the function table, and stops at the
 * first step that fails with a reason for the log.
 */
#include "platform/render/RenderDevice.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <cstring>

#include "platform/engine/Console.h"
#include "platform/render/Gl.h"

namespace Tamsel::Render {

RenderDevice& RenderDevice::Instance() {
    // Never destroyed: GL objects may be let go during exit, and the display stays open.
    static RenderDevice* device = new RenderDevice;
    return *device;
}

bool RenderDevice::Ready() {
    if (!tried_) {
        // Set before Open runs, so a failure is logged once and not tried again.
        tried_ = true;
        std::string why;
        ready_ = Open(why);
        if (!ready_) Engine::Console::LogError("Render: no render device (" + why + "); nothing will be drawn");
    }
    return ready_;
}

void RenderDevice::Finish() {
    if (Ready()) gl.Finish();
}

bool RenderDevice::Open(std::string& why) {
    if (const char* setting = std::getenv("TAMSEL_RENDER"); setting && std::strcmp(setting, "none") == 0) {
        why = "TAMSEL_RENDER=none";
        return false;
    }
    // The platform call is an EGL extension, so its address has to be looked up at run time.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        why = "EGL has no platform displays";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        why = "no surfaceless EGL display";
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        why = "EGL offers no OpenGL";
        return false;
    }
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           4,       EGL_CONTEXT_MINOR_VERSION, 5, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No config is named because the context is made current without a surface; drawing goes to
    // framebuffer objects.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        why = "no OpenGL 4.5 core context";
        return false;
    }
    const char* missing = nullptr;
    // Needs the context made current above, as do the queries that follow.
    if (!gl.Load(missing)) {
        why = std::string("the driver lacks ") + missing;
        return false;
    }
    display_ = display;
    context_ = context;
    renderer_ = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    version_ = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    gl.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbufferSize_);
    gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // Rows are tightly packed in both directions. With GL's default alignment of 4, a row of 6
    // bytes would be padded to 8.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return true;
}

}  // namespace Tamsel::Render
