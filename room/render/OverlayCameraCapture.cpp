/*
 * Blends an overlay texture into the captured frame in place, by way of a temporary texture.
 * SetOverlayTexture creates the material on first use, and OverlayBlit composites only when
 * overlay, frame and material are all present.
 */
#include "room/render/OverlayCameraCapture.h"

#include "platform/render/Graphics.h"

namespace Tamsel {

OverlayCameraCapture::~OverlayCameraCapture() = default;

void OverlayCameraCapture::SetOverlayTexture(std::shared_ptr<Engine::Texture> rt) {
    overlayRT = std::move(rt);
    if (!material) material = std::make_shared<Engine::Material>("TextureBlend", "Unlit/TextureBlend");
    material->SetTexture("_AddtiveTex", overlayRT);
}

void OverlayCameraCapture::OverlayBlit(const std::shared_ptr<Render::RenderTexture>& finalCameraRT) {
    if (overlayRT && finalCameraRT && material) {
        // A blit cannot reliably read and write one texture, so the frame passes through a copy of
        // equal size and format.
        auto temporary = Render::RenderTexture::GetTemporary(finalCameraRT->width(), finalCameraRT->height(), 0,
                                                             finalCameraRT->format(), finalCameraRT->sRGB());
        // Multisampled frames are resolved first so that the blit reads finished pixels.
        if (finalCameraRT->antiAliasing() >= 2) Render::Graphics::Resolve(*finalCameraRT);
        // With texture copying, the blend goes into the temporary and is copied back; otherwise
        // the plain frame goes out and the blend happens on the way back.
        if (Render::SystemInfo::copyTextureSupport != Render::CopyTextureSupport::None) {
            Render::Graphics::Blit(finalCameraRT, temporary, material);
            Render::Graphics::CopyTexture(temporary, finalCameraRT);
        } else {
            Render::Graphics::Blit(finalCameraRT, temporary);
            Render::Graphics::Blit(temporary, finalCameraRT, material);
        }
        Render::RenderTexture::ReleaseTemporary(temporary);
    }
    if (OnOverlayBlit) OnOverlayBlit(finalCameraRT);
}

void OverlayCameraCapture::OnDestroy() {
    if (material) Render::DestroyAsset(material);
    material.reset();
    OnOverlayBlit = nullptr;
    CameraCapture::OnDestroy();
}

}  // namespace Tamsel
