/*
 * Blits the camera's colour target into TargetRT through a pooled command buffer. Create makes the
 * single pass object; for each camera AddRenderPasses then points it at that camera's target and
 * enqueues it. As the pass is reused, it must run before the next camera overwrites
 * cameraColorTarget.
 */
#include "room/render/CaptureFinalScreenPassFeature.h"

namespace Tamsel {

CaptureFinalScreenRenderPass::CaptureFinalScreenRenderPass(Render::RenderPassEvent event,
                                                           std::shared_ptr<Engine::Material> material, int passIndex,
                                                           std::string tag)
    : blitMaterial(std::move(material)), blitShaderPassIndex(passIndex), m_ProfilerTag(std::move(tag)) {
    renderPassEvent = event;
}

void CaptureFinalScreenRenderPass::Setup(std::shared_ptr<Render::RenderTexture> from,
                                         std::shared_ptr<Render::RenderTexture> to) {
    source = std::move(from);
    destination = std::move(to);
}

void CaptureFinalScreenRenderPass::Execute(Render::ScriptableRenderContext& context, Render::RenderingData&) {
    // Checked at execution, not when the pass is enqueued, so a change to CanExecute or TargetRT
    // still counts for a pass already waiting.
    if (!CanExecute || !TargetRT || !cameraColorTarget) return;
    auto buffer = Render::CommandBufferPool::Get(m_ProfilerTag);
    buffer->Blit(cameraColorTarget, TargetRT);
    context.ExecuteCommandBuffer(*buffer);
    // Goes back to the pool only after the context has been given its commands.
    Render::CommandBufferPool::Release(buffer);
}

void CaptureFinalScreenPassFeature::Create() {
    m_RenderPass = std::make_shared<CaptureFinalScreenRenderPass>(Render::RenderPassEvent::AfterRenderingTransparents,
                                                                  nullptr, 0, name);
}

void CaptureFinalScreenPassFeature::AddRenderPasses(Render::ScriptableRenderer& renderer, Render::RenderingData&) {
    if (!m_RenderPass) return;
    m_RenderPass->cameraColorTarget = renderer.cameraColorTarget();
    renderer.EnqueuePass(m_RenderPass);
}

}  // namespace Tamsel
