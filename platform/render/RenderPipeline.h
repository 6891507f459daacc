// Render pipeline features: objects the render settings list that queue passes for every
// camera drawn (the screen's cameras and Camera::Render alike). A pass runs at its event
// once the camera's forward draws are done (every event from "after transparents" on runs
// then, in order of events; there is no post-processing here), with the camera's colour
// target, and records its work into command buffers taken from a pool.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mesh/Material.h"
#include "platform/render/RenderTexture.h"

namespace Tamsel::Render {

class Camera;

enum class RenderPassEvent {
    BeforeRendering = 0,
    AfterRenderingOpaques = 300,
    AfterRenderingTransparents = 500,
    BeforeRenderingPostProcessing = 550,
    AfterRendering = 1000,
};

// Work recorded for later: copies and material draws between textures.
class CommandBuffer {
public:
    explicit CommandBuffer(std::string name) : name(std::move(name)) {}
    std::string name;
    void Blit(std::shared_ptr<Engine::Texture> source, std::shared_ptr<RenderTexture> destination);
    void Blit(std::shared_ptr<Engine::Texture> source, std::shared_ptr<RenderTexture> destination,
              std::shared_ptr<Engine::Material> material, int pass = 0);
    void Clear() { commands_.clear(); }
    size_t size() const { return commands_.size(); }

private:
    friend class ScriptableRenderContext;
    std::vector<std::function<void()>> commands_;
};

class CommandBufferPool {
public:
    static std::shared_ptr<CommandBuffer> Get(const std::string& name);
    // Cleared and kept for the next Get.
    static void Release(const std::shared_ptr<CommandBuffer>& buffer);
    static int freeCount();
};

class ScriptableRenderContext {
public:
    // Runs the buffer's commands now, in order; the buffer keeps them.
    void ExecuteCommandBuffer(const CommandBuffer& buffer);
    int executedCommands() const { return executed_; }

private:
    int executed_ = 0;
};

struct CameraData {
    Camera* camera = nullptr;
};

struct RenderingData {
    CameraData cameraData;
};

class ScriptableRenderPass {
public:
    virtual ~ScriptableRenderPass() = default;
    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    virtual void Execute(ScriptableRenderContext& context, RenderingData& renderingData) = 0;
};

// What a feature queues its passes on, for one camera.
class ScriptableRenderer {
public:
    explicit ScriptableRenderer(std::shared_ptr<RenderTexture> colorTarget) : colorTarget_(std::move(colorTarget)) {}
    void EnqueuePass(std::shared_ptr<ScriptableRenderPass> pass);
    const std::shared_ptr<RenderTexture>& cameraColorTarget() const { return colorTarget_; }
    const std::vector<std::shared_ptr<ScriptableRenderPass>>& passes() const { return passes_; }

private:
    std::shared_ptr<RenderTexture> colorTarget_;
    std::vector<std::shared_ptr<ScriptableRenderPass>> passes_;
};

class ScriptableRendererFeature {
public:
    virtual ~ScriptableRendererFeature() = default;
    std::string name;
    bool isActive = true;
    // When the pipeline takes the feature in.
    virtual void Create() = 0;
    // For every camera drawn.
    virtual void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) = 0;
};

class RenderPipeline {
public:
    // Takes a feature into the pipeline (calling its Create); the same feature twice is kept once.
    static void AddFeature(const std::shared_ptr<ScriptableRendererFeature>& feature);
    static void RemoveFeature(const std::shared_ptr<ScriptableRendererFeature>& feature);
    static void ClearFeatures();
    static const std::vector<std::shared_ptr<ScriptableRendererFeature>>& features();
    // Called by the camera after its draws: queues and runs the passes of every active feature.
    static void RunFeatures(Camera& camera, const std::shared_ptr<RenderTexture>& colorTarget);
};

}  // namespace Tamsel::Render
