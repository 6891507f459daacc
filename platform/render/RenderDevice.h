// The render device: an OpenGL 4.5 core context through EGL on Mesa's surfaceless platform
// (no window, no display server; the software rasteriser where there is no GPU). It opens on
// first use. Without a device (no EGL, no such context, or the setting TAMSEL_RENDER=none in
// the environment) one console line says so, nothing draws, and everything else runs.
//
// The display stays open for the life of the process: terminating it makes the driver leave
// memory behind that the leak checker reports.
#pragma once

#include <string>

namespace Tamsel::Render {

class RenderDevice {
public:
    static RenderDevice& Instance();

    // Opens the device when that has not been tried yet; true when it can draw.
    bool Ready();
    const std::string& renderer() const { return renderer_; }  // "llvmpipe (LLVM ...)"
    const std::string& version() const { return version_; }
    int maxTextureSize() const { return maxTextureSize_; }
    int maxRenderbufferSize() const { return maxRenderbufferSize_; }
    int maxSamples() const { return maxSamples_; }
    // Waits until the device has done everything asked of it so far.
    void Finish();
    // The largest width and height a texture or target may have here.
    int maxSize() const { return maxTextureSize_ < maxRenderbufferSize_ ? maxTextureSize_ : maxRenderbufferSize_; }

private:
    RenderDevice() = default;
    bool Open(std::string& why);

    bool tried_ = false;
    bool ready_ = false;
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::string renderer_;
    std::string version_;
    int maxTextureSize_ = 0;
    int maxRenderbufferSize_ = 0;
    int maxSamples_ = 1;
};

}  // namespace Tamsel::Render
