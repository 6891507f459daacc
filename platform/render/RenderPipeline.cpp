/*
 * Holds the process-wide list of features and the pool of command buffers, and runs the features
 * for one camera at a time. RunFeatures lets each active feature queue passes on a temporary
 * renderer, sorts them by event and executes them. A pass typically takes a buffer from the pool,
 * records blits as closures, has the context execute it and releases it.
 */
#include "platform/render/RenderPipeline.h"

#include <algorithm>

#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"

namespace Tamsel::Render {
namespace {

std::vector<std::shared_ptr<ScriptableRendererFeature>>& Features() {
    static std::vector<std::shared_ptr<ScriptableRendererFeature>> features;
    return features;
}

std::vector<std::shared_ptr<CommandBuffer>>& FreeBuffers() {
    static std::vector<std::shared_ptr<CommandBuffer>> buffers;
    return buffers;
}

}  // namespace

void CommandBuffer::Blit(std::shared_ptr<Engine::Texture> source, std::shared_ptr<RenderTexture> destination) {
    // The closure shares ownership of both textures, so they stay alive until the buffer is
    // cleared.
    commands_.push_back(
        [source = std::move(source), destination = std::move(destination)] { Graphics::Blit(source, destination); });
}

void CommandBuffer::Blit(std::shared_ptr<Engine::Texture> source, std::shared_ptr<RenderTexture> destination,
                         std::shared_ptr<Engine::Material> material, int pass) {
    commands_.push_back([source = std::move(source), destination = std::move(destination),
                         material = std::move(material),
                         pass] { Graphics::Blit(source, destination, material, pass); });
}

std::shared_ptr<CommandBuffer> CommandBufferPool::Get(const std::string& name) {
    auto& free = FreeBuffers();
    if (free.empty()) return std::make_shared<CommandBuffer>(name);
    // The most recently released buffer is reused first; it was emptied on release, so only its
    // name needs setting.
    auto buffer = free.back();
    free.pop_back();
    buffer->name = name;
    return buffer;
}

void CommandBufferPool::Release(const std::shared_ptr<CommandBuffer>& buffer) {
    if (!buffer) return;
    buffer->Clear();
    auto& free = FreeBuffers();
    // A second release of the same buffer is ignored; otherwise two later Get calls would hand one
    // buffer to two users.
    if (std::find(free.begin(), free.end(), buffer) == free.end()) free.push_back(buffer);
}

int CommandBufferPool::freeCount() { return static_cast<int>(FreeBuffers().size()); }

void ScriptableRenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer) {
    for (const auto& command : buffer.commands_) {
        command();
        ++executed_;
    }
}

void ScriptableRenderer::EnqueuePass(std::shared_ptr<ScriptableRenderPass> pass) {
    if (pass) passes_.push_back(std::move(pass));
}

void RenderPipeline::AddFeature(const std::shared_ptr<ScriptableRendererFeature>& feature) {
    if (!feature) return;
    auto& features = Features();
    if (std::find(features.begin(), features.end(), feature) != features.end()) return;
    // Create runs before the feature joins the list. A feature that is removed and added again
    // gets another Create.
    feature->Create();
    features.push_back(feature);
}

void RenderPipeline::RemoveFeature(const std::shared_ptr<ScriptableRendererFeature>& feature) {
    std::erase(Features(), feature);
}

void RenderPipeline::ClearFeatures() { Features().clear(); }

const std::vector<std::shared_ptr<ScriptableRendererFeature>>& RenderPipeline::features() { return Features(); }

void RenderPipeline::RunFeatures(Camera& camera, const std::shared_ptr<RenderTexture>& colorTarget) {
    // Without a colour target or a device no feature is asked for passes.
    if (Features().empty() || !colorTarget || !RenderDevice::Instance().Ready()) return;
    ScriptableRenderer renderer(colorTarget);
    RenderingData data;
    data.cameraData.camera = &camera;
    const auto features = Features();  // a feature may change the list while it runs
    for (const auto& feature : features) {
        if (feature->isActive) feature->AddRenderPasses(renderer, data);
    }
    auto passes = renderer.passes();
    // Stable, so passes with the same event run in the order they were queued: events 500, 300,
    // 500 become 300, then the first 500, then the second.
    std::stable_sort(passes.begin(), passes.end(),
                     [](const auto& a, const auto& b) { return a->renderPassEvent < b->renderPassEvent; });
    // One context serves every pass of this camera, so its count of executed commands runs across
    // them.
    ScriptableRenderContext context;
    for (const auto& pass : passes) pass->Execute(context, data);
}

}  // namespace Tamsel::Render
