// Movie capture: records a camera into an uncompressed YUV4MPEG2 file (4:2:0, full-range
// BT.601 colours, top row first), one frame per engine frame at the end of the frame. Before
// each frame is written, OverlayBlit is called with the frame's final image, which a
// subclass may draw over.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/image/Image.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

namespace Tamsel::Render {

// The stream header for frames of this size and rate.
std::string Y4mHeader(int width, int height, int frameRate);
// One "FRAME" record of an RGBA image (bottom row first, as read back).
std::string Y4mFrame(const Image::Image& image);

class CameraCapture : public Engine::Component {
public:
    ~CameraCapture() override;

    std::shared_ptr<Camera> camera;  // none: the camera on this object
    std::string filePath;
    int width = 0;   // 0: the screen's
    int height = 0;  // 0: the screen's
    int frameRate = 30;
    int antiAliasing = 1;  // samples of the frame target

    // Opens the file and writes the header; false (with a console error) when there is no
    // camera or the file cannot be written.
    bool StartCapture();
    void StopCapture();
    bool IsCapturing() const { return capturing_; }
    int framesWritten() const { return frames_; }
    // Renders, composites and writes one frame now (the end-of-frame step does this).
    void CaptureFrame();

protected:
    // Called with each captured frame's final image before it is written.
    virtual void OverlayBlit(const std::shared_ptr<RenderTexture>& finalCameraRT);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Camera> CameraToRecord() const;
    bool capturing_ = false;
    int frames_ = 0;
    int hook_ = 0;
    std::ofstream out_;
    std::shared_ptr<RenderTexture> frame_;
};

}  // namespace Tamsel::Render
