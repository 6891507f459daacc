// The movie capture with an overlay: composites `overlayRT` onto every recorded frame through
// a material of the content's shader "Unlit/TextureBlend" (the overlay is its "_AddtiveTex")
// and reports each frame to OnOverlayBlit, composited or not.
#pragma once

#include <functional>
#include <memory>

#include "platform/mesh/Material.h"
#include "platform/render/CameraCapture.h"

namespace Tamsel {

class OverlayCameraCapture : public Render::CameraCapture {
public:
    ~OverlayCameraCapture() override;

    std::shared_ptr<Engine::Texture> overlayRT;
    std::shared_ptr<Engine::Material> material;
    std::function<void(const std::shared_ptr<Render::RenderTexture>&)> OnOverlayBlit;

    void SetOverlayTexture(std::shared_ptr<Engine::Texture> rt);
    void OverlayBlit(const std::shared_ptr<Render::RenderTexture>& finalCameraRT) override;

protected:
    void OnDestroy() override;
};

}  // namespace Tamsel
