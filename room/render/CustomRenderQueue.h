// Render queues by depth: the materials of registered objects get queues in the transparent
// range ordered by the objects' depth from the camera, recomputed every frame, so that
// overlapping transparent objects draw back to front. The farthest object's materials get
// 3100, 3101 ..., the next one's 3110, 3111 ...
#pragma once

#include <functional>
#include <memory>
#include <stack>
#include <unordered_map>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "platform/engine/Component.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/Renderer.h"
#include "platform/render/Camera.h"

namespace Tamsel {

class CustomRenderQueue : public Engine::Component {
public:
    ~CustomRenderQueue() override;
    std::vector<std::shared_ptr<Engine::Renderer>> renders;
    std::vector<std::shared_ptr<Engine::Material>> matList;
    // The material at position j of matList gets queue + j.
    void SetRenderQueue(int queue);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class CustomRenderQueueMgr : public Common::MonoSingleton<CustomRenderQueueMgr> {
public:
    ~CustomRenderQueueMgr() override;

    struct Data {
        std::shared_ptr<CustomRenderQueue> renderQueue;
        float dist = 0;
    };

    static constexpr int kBaseQueue = 3100;
    static constexpr int kQueueStep = 10;

    void Add(const std::shared_ptr<CustomRenderQueue>& queue);
    void Remove(const CustomRenderQueue& queue);
    void SetCamera(std::shared_ptr<Render::Camera> camera) { cam = std::move(camera); }
    // The frame's step: sorts by depth and hands out the queues.
    void Reorder();

    std::stack<std::shared_ptr<Data>> pool;
    std::vector<std::shared_ptr<Data>> dataList;
    std::unordered_map<const Engine::Transform*, std::shared_ptr<Data>> dataDict;
    std::shared_ptr<Render::Camera> cam;

protected:
    void Start() override;
    void Update() override { Reorder(); }

private:
    // Made once and kept: nearest-to-farthest order of view-space z, smallest first.
    std::function<bool(const std::shared_ptr<Data>&, const std::shared_ptr<Data>&)> compare_ =
        [](const std::shared_ptr<Data>& a, const std::shared_ptr<Data>& b) { return a->dist < b->dist; };
};

}  // namespace Tamsel
