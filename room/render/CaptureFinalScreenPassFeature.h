// Copies each rendered camera image into one shared render texture, TargetRT, whenever it
// is set: a pipeline feature whose pass runs after the transparent draws of every camera.
// With several cameras in a frame, TargetRT ends with the last one's image.
#pragma once

#include <memory>
#include <string>

#include "platform/mesh/Material.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/RenderTexture.h"

namespace Tamsel {

class CaptureFinalScreenRenderPass : public Render::ScriptableRenderPass {
public:
    // Shared by every pass: copies happen only while CanExecute is true and TargetRT is set.
    static inline bool CanExecute = true;
    static inline std::shared_ptr<Render::RenderTexture> TargetRT;

    CaptureFinalScreenRenderPass(Render::RenderPassEvent event, std::shared_ptr<Engine::Material> blitMaterial,
                                 int blitShaderPassIndex, std::string tag);
    // Stored for the pipeline's sake; the copy uses the camera's own colour target.
    void Setup(std::shared_ptr<Render::RenderTexture> source, std::shared_ptr<Render::RenderTexture> destination);
    void Execute(Render::ScriptableRenderContext& context, Render::RenderingData& renderingData) override;

    // The camera's colour target of the frame being drawn (set by the feature).
    std::shared_ptr<Render::RenderTexture> cameraColorTarget;
    std::shared_ptr<Engine::Material> blitMaterial;
    int blitShaderPassIndex = 0;
    std::shared_ptr<Render::RenderTexture> source;
    std::shared_ptr<Render::RenderTexture> destination;
    const std::string& profilerTag() const { return m_ProfilerTag; }

private:
    std::string m_ProfilerTag;
};

class CaptureFinalScreenPassFeature : public Render::ScriptableRendererFeature {
public:
    CaptureFinalScreenPassFeature() { name = "CaptureFinalScreenPassFeature"; }
    void Create() override;
    void AddRenderPasses(Render::ScriptableRenderer& renderer, Render::RenderingData& renderingData) override;
    const std::shared_ptr<CaptureFinalScreenRenderPass>& pass() const { return m_RenderPass; }

private:
    std::shared_ptr<CaptureFinalScreenRenderPass> m_RenderPass;
};

}  // namespace Tamsel
