/*
 * Renders a camera into pooled temporary targets and reads, resizes or encodes the result. The
 * picture forms share one path: TextureSize checks the size, a target is filled by RenderOnce or a
 * blit, ReadInto copies its pixels into a texture, and the target returns to the pool. Camera
 * state and the active render target are shared with other rendering, so scope guards put them
 * back. A refused size, like a missing source, yields the shared white texture instead of null.
 */
#include "room/render/CaptureScreenHelper.h"

#include <cmath>
#include <utility>

#include "platform/engine/Console.h"
#include "platform/host/Base64.h"
#include "platform/render/Screen.h"

namespace Tamsel {
namespace {

// Returns a reference to the static pointer, so that Linear2GammaMat can fill it on first use and
// find it again later.
std::shared_ptr<Engine::Material>& SharedLinear2Gamma() {
    static std::shared_ptr<Engine::Material> material;
    return material;
}

// Puts a camera's target texture and culling mask back when it goes out of scope, so that a
// render that fails (or throws) leaves the camera as it was.
class CameraRestore {
public:
    // Saves both values on construction, so the guard must be made before the camera is changed.
    // Holding the old target by shared pointer keeps it alive until it is put back.
    explicit CameraRestore(Render::Camera& camera)
        : camera_(camera), target_(camera.targetTexture), mask_(camera.cullingMask) {}
    ~CameraRestore() {
        camera_.targetTexture = target_;
        camera_.cullingMask = mask_;
    }
    // A copy would write the saved values back a second time, perhaps over later changes.
    CameraRestore(const CameraRestore&) = delete;
    CameraRestore& operator=(const CameraRestore&) = delete;

private:
    Render::Camera& camera_;
    std::shared_ptr<Render::RenderTexture> target_;
    int mask_;
};

// Likewise for the active render target.
class ActiveRestore {
public:
    ActiveRestore() : previous_(Render::RenderTexture::active()) {}
    ~ActiveRestore() { Render::RenderTexture::set_active(previous_); }
    ActiveRestore(const ActiveRestore&) = delete;
    ActiveRestore& operator=(const ActiveRestore&) = delete;

private:
    std::shared_ptr<Render::RenderTexture> previous_;
};

// Renders the camera once into a screen-sized temporary target; for a camera that allows HDR
// the image is then moved into a target of the default format and the HDR one goes back.
std::shared_ptr<Render::RenderTexture> RenderOnce(Render::Camera& camera, int antiAALevel) {
    Render::RenderTextureDescriptor descriptor;
    descriptor.width = Render::Screen::width();
    descriptor.height = Render::Screen::height();
    descriptor.depthBufferBits = 32;
    // A half-float format keeps values above 1 that an HDR camera may produce; 8 bits per channel
    // are enough otherwise.
    descriptor.colorFormat =
        camera.allowHDR ? Render::RenderTextureFormat::ARGBHalf : Render::RenderTextureFormat::ARGB32;
    descriptor.sRGB = true;
    descriptor.msaaSamples = antiAALevel;
    auto target = Render::RenderTexture::GetTemporary(descriptor);
    {
        // The inner scope ends right after the render, so the camera no longer points at the
        // target when that is blitted, released or handed out.
        CameraRestore restore(camera);
        camera.targetTexture = target;
        camera.Render();
    }
    if (!camera.allowHDR) return target;
    // Made with no depth buffer, since it only receives a copied image. The caller then has one
    // target to release, whichever branch was taken.
    auto plain = Render::RenderTexture::GetTemporary(descriptor.width, descriptor.height, 0);
    Render::Graphics::Blit(target, plain);
    Render::RenderTexture::ReleaseTemporary(target);
    return plain;
}

// Integer parts of a size, or none (with a console error) outside 1 to the texture limit.
bool TextureSize(float width, float height, const char* what, int& w, int& h) {
    const int limit = Render::SystemInfo::maxTextureSize();
    const bool finite = std::isfinite(width) && std::isfinite(height);
    // The range is tested before the cast, because converting NaN or an oversized float to int is
    // undefined. Fractions are cut off: 640.9 gives 640, while 0.5 fails the test and gives 0.
    w = finite && width >= 1 && width <= static_cast<float>(limit) ? static_cast<int>(width) : 0;
    h = finite && height >= 1 && height <= static_cast<float>(limit) ? static_cast<int>(height) : 0;
    if (w >= 1 && h >= 1) return true;
    Engine::Console::LogError(std::string("CaptureScreenHelper.") + what + ": size " + std::to_string(width) + " x " +
                              std::to_string(height) + " is outside 1 to " + std::to_string(limit));
    return false;
}

std::shared_ptr<Engine::Texture2D> ReadInto(const std::shared_ptr<Render::RenderTexture>& target,
                                            const Render::Rect& rect, int width, int height) {
    // ReadPixels takes its pixels from the active target, so the target is made active here; the
    // guard, built first, puts the previous one back on both returns.
    ActiveRestore restore;
    Render::RenderTexture::set_active(target);
    auto texture = Engine::Texture2D::Create(width, height);
    if (!texture) return Engine::Texture2D::whiteTexture();
    Render::ReadPixels(*texture, rect, 0, 0);
    texture->Apply();
    return texture;
}

}  // namespace

// A missing camera gives null here, not the white texture, as the result is a render target that
// the caller has to release.
std::shared_ptr<Render::RenderTexture> CaptureScreenHelper::CaptureScreen(const std::shared_ptr<Render::Camera>& camera,
                                                                          int antiAALevel) {
    if (!camera) return nullptr;
    return RenderOnce(*camera, antiAALevel);
}

std::shared_ptr<Engine::Texture2D> CaptureScreenHelper::CaptureScreen(const std::shared_ptr<Render::Camera>& camera,
                                                                      const Render::Rect& rect) {
    if (!camera) return Engine::Texture2D::whiteTexture();
    int width = 0, height = 0;
    // Checked before rendering, so a bad rectangle costs neither a render nor a temporary target.
    if (!TextureSize(rect.width, rect.height, "CaptureScreen", width, height)) return Engine::Texture2D::whiteTexture();
    // One sample per pixel, that is, no multisampling. The whole screen is rendered, and the
    // rectangle only selects what is read back.
    auto target = RenderOnce(*camera, 1);
    auto texture = ReadInto(target, rect, width, height);
    Render::RenderTexture::ReleaseTemporary(target);
    return texture;
}

std::shared_ptr<Engine::Texture2D> CaptureScreenHelper::CaptureScreen(const std::shared_ptr<Render::Camera>& camera,
                                                                      const Render::Rect& rect, int cullingMask) {
    if (!camera) return CaptureScreen(camera, rect);
    // Two guards nest here: the one in RenderOnce saves and restores the replaced mask, then this
    // one brings back the original. Setting the mask before this guard would make the change
    // permanent.
    CameraRestore restore(*camera);
    camera->cullingMask = cullingMask;
    return CaptureScreen(camera, rect);
}

std::shared_ptr<Engine::Texture2D> CaptureScreenHelper::ResizeTex2d(const std::shared_ptr<Engine::Texture>& src,
                                                                    const glm::vec2& size) {
    if (!src) return Engine::Texture2D::whiteTexture();
    int width = 0, height = 0;
    if (!TextureSize(size.x, size.y, "ResizeTex2d", width, height)) return Engine::Texture2D::whiteTexture();
    auto target = Render::RenderTexture::GetTemporary(width, height, 0);
    Render::Graphics::Blit(src, target);
    // The blit has already scaled the source to the target's size, so the rectangle covers the
    // whole target.
    auto texture = ReadInto(target, {0, 0, static_cast<float>(width), static_cast<float>(height)}, width, height);
    Render::RenderTexture::ReleaseTemporary(target);
    return texture;
}

std::vector<uint8_t> CaptureScreenHelper::EncodeTexture2Bytes(const std::shared_ptr<Engine::Texture2D>& texture,
                                                              bool isPNG) {
    if (!texture) return {};
    std::string bytes, error;
    const bool ok = isPNG ? texture->EncodeToPNG(bytes, error) : texture->EncodeToJPG(bytes, error, kJpegQuality);
    // An empty vector is the caller's only sign of failure, the same as for a missing texture;
    // EncodeTexture2String turns it into an empty string.
    if (!ok) return {};
    return {bytes.begin(), bytes.end()};
}

std::string CaptureScreenHelper::EncodeTexture2String(const std::shared_ptr<Engine::Texture2D>& texture, bool isPNG) {
    const auto bytes = EncodeTexture2Bytes(texture, isPNG);
    if (bytes.empty()) return "";
    return Base64::Encode(bytes);
}

std::shared_ptr<Engine::Material> CaptureScreenHelper::Linear2GammaMat() {
    auto& material = SharedLinear2Gamma();
    if (!material) material = std::make_shared<Engine::Material>("Linear2Gamma", "Hidden/Linear2Gamma");
    return material;
}

}  // namespace Tamsel
