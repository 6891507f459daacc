/*
 * Manages the GL objects behind a render target, which are made on first use rather than in the
 * constructor. A plain target has one framebuffer over a readable texture; a multisampled one adds
 * a second framebuffer that takes the draws, and its colour is copied into the texture when
 * somebody reads. BindForDrawing marks that copy as due and ResolvedTexture makes it, so readers
 * go through ResolvedTexture or the methods built on it. Release drops the GL objects but keeps
 * the description, and a later Create can build them again unless the target was refused.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

#include "platform/engine/Console.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderDevice.h"

namespace Tamsel::Render {
namespace {

GLenum DepthFormat(int bits) {
    switch (bits) {
        case 16: return GL_DEPTH_COMPONENT16;
        case 32: return GL_DEPTH_COMPONENT32F;
        // Any other depth, such as 24, gets 24 bits; a depth of 0 does not reach this function.
        default: return GL_DEPTH_COMPONENT24;
    }
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format, bool sRGB)
    : Texture("RenderTexture"), width_(width), height_(height), depth_(depthBits), format_(format), sRGB_(sRGB) {}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::set_antiAliasing(int samples) {
    // Rounds down to 1, 2, 4 or 8: 6 becomes 4, 0 becomes 1 and 16 becomes 8.
    samples = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 1;
    if (samples == samples_) return;
    // The storage depends on the sample count, so the old objects and their pixels go; the next
    // use creates new ones.
    Release();
    samples_ = samples;
}

bool RenderTexture::Create() {
    if (framebuffer_) return true;
    // A refused target stays refused, which keeps a bad size or format from logging an error on
    // every draw.
    if (refused_) return false;
    auto& device = RenderDevice::Instance();
    // A missing device does not mark the target as refused, and the device has logged its own
    // line.
    if (!device.Ready()) return false;
    if (width_ < 1 || height_ < 1 || width_ > device.maxSize() || height_ > device.maxSize()) {
        Engine::Console::LogError("RenderTexture: size " + std::to_string(width_) + " x " + std::to_string(height_) +
                                  " is outside 1 to " + std::to_string(device.maxSize()) +
                                  "; nothing is drawn into it");
        refused_ = true;
        return false;
    }
    // The sRGB flag only matters for the default 8-bit format; the two formats below replace the
    // internal format whatever the flag says.
    GLenum internal = sRGB_ ? GL_SRGB8_ALPHA8 : GL_RGBA8, layout = GL_RGBA, type = GL_UNSIGNED_BYTE;
    if (format_ == RenderTextureFormat::ARGBHalf) {
        internal = GL_RGBA16F;
        type = GL_HALF_FLOAT;
    } else if (format_ == RenderTextureFormat::RGB565) {
        internal = GL_RGB565;
        layout = GL_RGB;
        type = GL_UNSIGNED_SHORT_5_6_5;
    }
    gl.GenTextures(1, &color_);
    gl.BindTexture(GL_TEXTURE_2D, color_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width_, height_, 0, layout, type, nullptr);
    // The texture has a single level. GL's default minifying filter expects mipmaps and would
    // leave it incomplete for sampling.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.GenFramebuffers(1, &framebuffer_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    // The device may offer fewer samples than asked for: 8 wanted with a maximum of 4 gives 4.
    // samples_ keeps the requested number.
    const int samples = std::min(samples_, std::max(1, device.maxSamples()));
    // With multisampling the depth buffer belongs to the multisampled framebuffer below, since
    // this one only receives resolved colour.
    if (depth_ > 0 && samples == 1) {
        gl.GenRenderbuffers(1, &depthBuffer_);
        gl.BindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        gl.RenderbufferStorage(GL_RENDERBUFFER, DepthFormat(depth_), width_, height_);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete && samples > 1) {
        gl.GenFramebuffers(1, &msFramebuffer_);
        gl.BindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
        gl.GenRenderbuffers(1, &msColor_);
        gl.BindRenderbuffer(GL_RENDERBUFFER, msColor_);
        // Uses the same internal format as the texture, as GL requires the colour formats to match
        // when a multisampled buffer is resolved.
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, width_, height_);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        if (depth_ > 0) {
            gl.GenRenderbuffers(1, &msDepth_);
            gl.BindRenderbuffer(GL_RENDERBUFFER, msDepth_);
            gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, DepthFormat(depth_), width_, height_);
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        }
        complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // Creation leaves framebuffer 0 bound, so BindForDrawing binds its target after calling
    // Create.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Engine::Console::LogError("RenderTexture: the device cannot draw into a " + std::to_string(width_) + " x " +
                                  std::to_string(height_) + " target of this format");
        // Frees whatever was made up to the failure; ids still at 0 are skipped.
        Release();
        refused_ = true;
        return false;
    }
    return true;
}

void RenderTexture::Release() {
    // Create makes the colour texture together with the framebuffer, so having no framebuffer
    // means there is nothing to free.
    if (!framebuffer_ && !msFramebuffer_) return;
    if (!RenderDevice::Instance().Ready()) return;
    auto dropFramebuffer = [](unsigned& id) {
        if (id) gl.DeleteFramebuffers(1, &id);
        id = 0;
    };
    auto dropRenderbuffer = [](unsigned& id) {
        if (id) gl.DeleteRenderbuffers(1, &id);
        id = 0;
    };
    dropFramebuffer(framebuffer_);
    dropFramebuffer(msFramebuffer_);
    dropRenderbuffer(depthBuffer_);
    dropRenderbuffer(msColor_);
    dropRenderbuffer(msDepth_);
    if (color_) gl.DeleteTextures(1, &color_);
    color_ = 0;
    // New storage must not inherit a pending resolve from the old one.
    dirty_ = false;
}

bool RenderTexture::BindForDrawing() {
    if (!Create()) return false;
    gl.BindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_ ? msFramebuffer_ : framebuffer_);
    gl.Viewport(0, 0, width_, height_);
    // The mark is set on binding, not on drawing: after a resolve, bind again before drawing more,
    // or the new pixels are not copied. A plain target draws straight into its texture and needs
    // no mark.
    dirty_ = msFramebuffer_ != 0;
    return true;
}

// Returns 0 when the target cannot be created. Repeated calls without a new bind in between copy
// nothing.
unsigned RenderTexture::ResolvedTexture() {
    if (!Create()) return 0;
    if (msFramebuffer_ && dirty_) {
        // A draw may be under way into another target (sampling this one): its binding stays.
        GLint drawing = 0, reading = 0;
        gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
        gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer_);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        // Resolving needs source and destination rectangles of the same size, so this is a
        // one-to-one copy of colour only; depth is not resolved.
        gl.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawing));
        dirty_ = false;
    }
    return color_;
}

// Clips the rectangle to the target and returns only the part inside, so the image can be smaller
// than asked for. It is empty when nothing overlaps or the target cannot be created.
Image::Image RenderTexture::ReadPixels(const RectInt& rect) {
    Image::Image image;
    if (!ResolvedTexture()) return image;
    const int x0 = std::clamp(rect.x, 0, width_), y0 = std::clamp(rect.y, 0, height_);
    // On a target 100 wide, x = -10 with width 30 gives x0 = 0 and x1 = 20, an image 20 wide.
    const int x1 = std::clamp(rect.x + rect.width, 0, width_), y1 = std::clamp(rect.y + rect.height, 0, height_);
    if (x1 <= x0 || y1 <= y0) return image;
    image.width = x1 - x0;
    image.height = y1 - y0;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    // The software rasteriser can hand back a 16-bit target's old pixels while its last draw is
    // still being rasterised on another thread, so the read waits for every draw first.
    gl.Finish();
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl.ReadPixels(x0, y0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // This unbinds the drawing framebuffer too, so a caller in the middle of drawing has to bind
    // its target again.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

// The framebuffer over the readable texture, brought up to date first; 0 when the target cannot be
// created.
unsigned RenderTexture::ResolvedFramebuffer() { return ResolvedTexture() ? framebuffer_ : 0; }

void RenderTexture::DestroyAsset() {
    Release();
    // Keeps a later Create, and with it binding or reading, from bringing the destroyed target
    // back.
    refused_ = true;
    Texture::DestroyAsset();
}

RenderTextureDescriptor RenderTexture::descriptor() const {
    return {width_, height_, depth_, format_, sRGB_, samples_};
}

// Gives null, not an empty texture, when the clipped rectangle holds no pixels.
std::shared_ptr<Engine::Texture2D> RenderTexture::ToTexture2D(const RectInt& rect) {
    Image::Image pixels = ReadPixels(rect);
    if (pixels.empty()) return nullptr;
    return std::make_shared<Engine::Texture2D>("RenderTexture pixels", std::move(pixels));
}

}  // namespace Tamsel::Render
