#include "platform/render/RenderLoop.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuCache.h"

namespace Tamsel::Render {
namespace {

int g_lastDrawCalls = 0;

// Kept on an object of the running engine: it holds the engine's render step while it lives,
// so a new engine (tests make one per case) gets a step of its own.
class RenderLoopAnchor : public Engine::Component {
public:
    ~RenderLoopAnchor() override;

protected:
    void Awake() override {
        hook_ = Engine::Engine::Current().AddFrameHook(Engine::FramePhase::Render, [] {
            g_lastDrawCalls = RenderLoop::RenderAllCameras();
            GpuCache::Instance().DropUnused();
        });
    }
    void OnDestroy() override {
        if (Engine::Engine::HasCurrent()) Engine::Engine::Current().RemoveFrameHook(hook_);
    }

private:
    int hook_ = 0;
};
RenderLoopAnchor::~RenderLoopAnchor() = default;

std::weak_ptr<RenderLoopAnchor>& Anchor() {
    static std::weak_ptr<RenderLoopAnchor> anchor;
    return anchor;
}

}  // namespace

void RenderLoop::EnsureInstalled() {
    if (!Engine::Engine::HasCurrent() || Engine::IsAlive(Anchor())) return;
    auto holder = Engine::GameObject::Create("[RenderLoop]");
    Engine::DontDestroyOnLoad(*holder);
    Anchor() = holder->AddComponent<RenderLoopAnchor>();
}

int RenderLoop::RenderAllCameras() {
    int draws = 0;
    for (const auto& camera : Camera::allCameras()) draws += camera->Render();
    return draws;
}

int RenderLoop::lastDrawCalls() { return g_lastDrawCalls; }

}  // namespace Tamsel::Render
