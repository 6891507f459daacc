// Render targets: a colour buffer (sRGB RGBA8, RGBA16F for HDR, or 16-bit RGB565), an optional depth buffer
// (0, 16, 24 or 32 bits) and optional multisampling, resolved when the target is read or
// sampled. The GL objects are made on first use; a size below 1 or past the device's limit is
// refused with a console line, and such a target draws nothing.
#pragma once

#include <memory>
#include <string>

#include "platform/image/Image.h"
#include "platform/mesh/Texture.h"
#include "platform/mesh/Texture2D.h"

namespace Tamsel::Render {

// ARGB32 is the default colour format, ARGBHalf the default HDR one; RGB565 has no alpha
// (it reads back opaque) and no sRGB form.
enum class RenderTextureFormat { ARGB32, ARGBHalf, RGB565 };

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;  // from the bottom-left corner
};

// What a temporary target is made of; targets of the pool are shared by equal descriptors.
struct RenderTextureDescriptor {
    int width = 0;
    int height = 0;
    int depthBufferBits = 0;
    RenderTextureFormat colorFormat = RenderTextureFormat::ARGB32;
    bool sRGB = true;
    int msaaSamples = 1;
    auto operator<=>(const RenderTextureDescriptor&) const = default;
};

struct TemporaryCounts {
    int created = 0;  // targets the pool has made
    int inUse = 0;    // handed out and not given back
    int free = 0;     // given back and kept for reuse
};

class RenderTexture : public Engine::Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32,
                  bool sRGB = true);
    ~RenderTexture() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    bool sRGB() const { return sRGB_; }
    // Samples per pixel: 1, 2, 4 or 8 (more than the device offers is lowered); set before use.
    int antiAliasing() const { return samples_; }
    void set_antiAliasing(int samples);

    // Makes the GL objects; false (with a console line, once) for a size the device refuses
    // or when there is no device.
    bool Create();
    bool IsCreated() const { return framebuffer_ != 0; }
    void Release();

    // Binds the target for drawing (its multisampled buffer when it has one).
    bool BindForDrawing();
    // The colour texture, resolved from the multisampled buffer first.
    unsigned ResolvedTexture();
    // The pixels of a rectangle (clipped to the target), RGBA8 with the bottom row first;
    // empty for a target that cannot be created.
    Image::Image ReadPixels(const RectInt& rect);
    Image::Image ReadPixels() { return ReadPixels({0, 0, width_, height_}); }
    // The same into a new texture.
    std::shared_ptr<Engine::Texture2D> ToTexture2D(const RectInt& rect);
    // The GL framebuffer that holds the resolved colour (0 when it cannot be created).
    unsigned ResolvedFramebuffer();
    void DestroyAsset() override;

    // The pool of temporary targets (TemporaryTargets.cpp): a target equal to the request is
    // reused when one is free, else a new one is made; samples above the device's limit drop
    // to the next lower count it offers.
    static std::shared_ptr<RenderTexture> GetTemporary(const RenderTextureDescriptor& descriptor);
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                                       RenderTextureFormat format = RenderTextureFormat::ARGB32,
                                                       bool sRGB = true, int antiAliasing = 1);
    // Gives a temporary target back; none and targets not from the pool are ignored.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& target);
    static TemporaryCounts temporaryCounts();
    // Drops the free targets of the pool.
    static void ReleaseFreeTemporaries();
    RenderTextureDescriptor descriptor() const;

    // The target that pixel reads (Texture2D reads through Graphics::ReadPixels) and
    // Graphics::Blit without a destination use; none is the screen.
    static std::shared_ptr<RenderTexture> active();
    static void set_active(std::shared_ptr<RenderTexture> target);

private:
    int width_;
    int height_;
    int depth_;
    RenderTextureFormat format_;
    bool sRGB_;
    int samples_ = 1;
    bool refused_ = false;
    unsigned framebuffer_ = 0;  // draws, or resolves into `color_` when multisampled
    unsigned color_ = 0;        // texture
    unsigned depthBuffer_ = 0;  // renderbuffer
    unsigned msFramebuffer_ = 0;
    unsigned msColor_ = 0;
    unsigned msDepth_ = 0;
    bool dirty_ = false;  // drawn since the last resolve
};

}  // namespace Tamsel::Render
