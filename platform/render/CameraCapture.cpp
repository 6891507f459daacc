/*
 * Records a camera to a video file by drawing it into a private render texture, reading the pixels
 * back and appending them as one YUV record. StartCapture must succeed first, since it writes the
 * stream header and makes the texture; the end-of-frame hook then calls CaptureFrame until
 * StopCapture or a failed write. The hook follows enabling and disabling, while the open file
 * follows starting and stopping, so disabling the component pauses a capture and enabling it
 * resumes the same file.
 */
#include "platform/render/CameraCapture.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"

namespace Tamsel::Render {
namespace {

// Rounds before clamping: the blue difference of pure blue is 128 + 127.5 = 255.5, which rounds to
// 256 and is held at 255.
uint8_t Clamp8(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

// A rate below 1 is written as 1.
std::string Y4mHeader(int width, int height, int frameRate) {
    return "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F" +
           std::to_string(std::max(frameRate, 1)) + ":1 Ip A1:1 C420jpeg\n";
}

std::string Y4mFrame(const Image::Image& image) {
    const int w = image.width, h = image.height;
    // Odd sizes round up so the last column and row have chroma too: a 5 by 3 image has 3 by 2
    // samples per chroma plane, 15 + 6 + 6 = 27 bytes in all.
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    std::string out = "FRAME\n";
    const size_t start = out.size();
    // The full size is set before the plane pointers are taken, as a later resize could move the
    // buffer under them.
    out.resize(start + static_cast<size_t>(w) * h + 2 * static_cast<size_t>(cw) * ch);
    uint8_t* y = reinterpret_cast<uint8_t*>(out.data()) + start;
    uint8_t* cb = y + static_cast<size_t>(w) * h;
    uint8_t* cr = cb + static_cast<size_t>(cw) * ch;
    // Row r of the file is row h - 1 - r of the image (the file is top row first).
    auto rgb = [&](int x, int r) { return image.PixelAt(x, h - 1 - r); };
    for (int r = 0; r < h; ++r) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = rgb(x, r);
            y[static_cast<size_t>(r) * w + x] = Clamp8(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]);
        }
    }
    for (int r = 0; r < ch; ++r) {
        for (int x = 0; x < cw; ++x) {
            double sr = 0, sg = 0, sb = 0;
            int n = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const int px = 2 * x + dx, pr = 2 * r + dy;
                    // Blocks at an odd edge average the pixels they have. The first pixel of a
                    // block is always inside, so n is at least 1.
                    if (px >= w || pr >= h) continue;
                    const uint8_t* p = rgb(px, pr);
                    sr += p[0];
                    sg += p[1];
                    sb += p[2];
                    ++n;
                }
            }
            sr /= n;
            sg /= n;
            sb /= n;
            cb[static_cast<size_t>(r) * cw + x] = Clamp8(128 - 0.168736 * sr - 0.331264 * sg + 0.5 * sb);
            cr[static_cast<size_t>(r) * cw + x] = Clamp8(128 + 0.5 * sr - 0.418688 * sg - 0.081312 * sb);
        }
    }
    return out;
}

CameraCapture::~CameraCapture() = default;

std::shared_ptr<Camera> CameraCapture::CameraToRecord() const {
    if (camera) return camera;
    auto go = gameObject();
    return go ? go->GetComponent<Camera>() : nullptr;
}

bool CameraCapture::StartCapture() {
    // A running capture is closed first, so its file is complete before the new one opens.
    StopCapture();
    if (!CameraToRecord()) {
        Engine::Console::LogError("CameraCapture: no camera to record");
        return false;
    }
    // The size is fixed here because the header states it once for the whole stream; a later
    // change of screen size does not alter it.
    const int w = width > 0 ? width : Screen::width(), h = height > 0 ? height : Screen::height();
    out_.open(filePath, std::ios::binary | std::ios::trunc);
    if (!out_) {
        Engine::Console::LogError("CameraCapture: cannot write \"" + filePath + "\"");
        return false;
    }
    out_ << Y4mHeader(w, h, frameRate);
    frame_ = std::make_shared<RenderTexture>(w, h, 24);
    frame_->set_antiAliasing(antiAliasing);
    frames_ = 0;
    capturing_ = static_cast<bool>(out_);
    return capturing_;
}

void CameraCapture::StopCapture() {
    if (!capturing_) return;
    capturing_ = false;
    out_.close();
    frame_.reset();
}

void CameraCapture::CaptureFrame() {
    auto source = CameraToRecord();
    if (!capturing_ || !source) return;
    auto previous = source->targetTexture;
    // The camera borrows the capture texture for one draw and then gets its own target back, so
    // its normal drawing is unaffected.
    source->targetTexture = frame_;
    source->Render();
    source->targetTexture = previous;
    OverlayBlit(frame_);
    const auto pixels = frame_->ReadPixels();
    // A failed readback writes nothing and is not counted.
    if (pixels.empty()) return;
    out_ << Y4mFrame(pixels);
    // Flushing brings a write error out now, so the check below sees it for this frame.
    out_.flush();
    if (!out_) {
        Engine::Console::LogError("CameraCapture: writing \"" + filePath + "\" failed; the capture stops");
        StopCapture();
        return;
    }
    ++frames_;
}

void CameraCapture::OverlayBlit(const std::shared_ptr<RenderTexture>&) {}

void CameraCapture::OnEnable() {
    if (hook_ || !Engine::Engine::HasCurrent()) return;
    // The hook holds a weak pointer, so it does not keep the component alive.
    std::weak_ptr<CameraCapture> self = std::static_pointer_cast<CameraCapture>(shared_from_this());
    hook_ = Engine::Engine::Current().AddFrameHook(Engine::FramePhase::EndOfFrame, [self] {
        if (auto capture = self.lock(); capture && capture->isActiveAndEnabled()) capture->CaptureFrame();
    });
}

void CameraCapture::OnDisable() {
    if (hook_ && Engine::Engine::HasCurrent()) Engine::Engine::Current().RemoveFrameHook(hook_);
    hook_ = 0;
}

void CameraCapture::OnDestroy() { StopCapture(); }

}  // namespace Tamsel::Render
