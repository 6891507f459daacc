// Pictures out of the module for the scripts: a camera rendered once into a screen-sized
// temporary target, a rectangle of it read into a texture, textures resized and encoded as
// PNG, JPG or base64 text (the form in which images travel to the host).
//
// Textures returned are the caller's, except the shared white texture given for a missing
// camera or source (never to be destroyed). The target of CaptureScreen(camera, antiAALevel)
// comes from the pool of temporary targets; the caller gives it back there. Every form puts
// the camera's target texture and culling mask back as it found them, whatever happens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/mesh/Material.h"
#include "platform/mesh/Texture2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"

namespace Tamsel {

class CaptureScreenHelper {
public:
    static std::shared_ptr<Render::RenderTexture> CaptureScreen(const std::shared_ptr<Render::Camera>& camera,
                                                                int antiAALevel);
    static std::shared_ptr<Engine::Texture2D> CaptureScreen(const std::shared_ptr<Render::Camera>& camera,
                                                            const Render::Rect& rect);
    static std::shared_ptr<Engine::Texture2D> CaptureScreen(const std::shared_ptr<Render::Camera>& camera,
                                                            const Render::Rect& rect, int cullingMask);
    static std::shared_ptr<Engine::Texture2D> ResizeTex2d(const std::shared_ptr<Engine::Texture>& src,
                                                          const glm::vec2& size);
    static std::vector<uint8_t> EncodeTexture2Bytes(const std::shared_ptr<Engine::Texture2D>& texture, bool isPNG);
    static std::string EncodeTexture2String(const std::shared_ptr<Engine::Texture2D>& texture, bool isPNG);
    // A shared material of the shader "Hidden/Linear2Gamma", made on first use.
    static std::shared_ptr<Engine::Material> Linear2GammaMat();

    // The engine's JPEG quality.
    static constexpr int kJpegQuality = 75;
};

}  // namespace Tamsel
