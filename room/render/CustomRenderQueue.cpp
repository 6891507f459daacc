/*
 * Registers components with a manager that sorts them by view depth and writes queue numbers into
 * their materials. OnEnable adds a component and OnDisable removes it; the manager's Update then
 * calls Reorder. The manager keeps each entry in both dataDict and dataList, which must change
 * together, and reuses removed records through pool.
 */
#include "room/render/CustomRenderQueue.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace Tamsel {

CustomRenderQueue::~CustomRenderQueue() = default;

void CustomRenderQueue::Start() {
    for (const auto& renderer : renders) {
        // Null renderers are skipped, so positions in matList can differ from those in renders.
        if (renderer) matList.push_back(renderer->material());  // the renderer's own copy
    }
}

void CustomRenderQueue::OnEnable() {
    CustomRenderQueueMgr::Instance()->Add(std::static_pointer_cast<CustomRenderQueue>(shared_from_this()));
}

void CustomRenderQueue::OnDisable() {
    if (CustomRenderQueueMgr::Exist()) CustomRenderQueueMgr::Instance()->Remove(*this);
}

void CustomRenderQueue::OnDestroy() {
    // After OnDisable has removed the entry, this second Remove finds no key and returns.
    if (CustomRenderQueueMgr::Exist()) CustomRenderQueueMgr::Instance()->Remove(*this);
}

void CustomRenderQueue::SetRenderQueue(int queue) {
    for (size_t j = 0; j < matList.size(); ++j) {
        if (matList[j]) matList[j]->renderQueue = queue + static_cast<int>(j);
    }
}

CustomRenderQueueMgr::~CustomRenderQueueMgr() = default;

void CustomRenderQueueMgr::Start() {
    if (!cam) cam = Render::Camera::main();
}

void CustomRenderQueueMgr::Add(const std::shared_ptr<CustomRenderQueue>& queue) {
    auto go = queue ? queue->gameObject() : nullptr;
    if (!go) return;
    const Engine::Transform* key = &go->transform();
    // The key is the object's transform, so a second component on the same object is not added.
    if (dataDict.count(key)) return;
    std::shared_ptr<Data> data;
    if (!pool.empty()) {
        data = pool.top();
        pool.pop();
    } else {
        data = std::make_shared<Data>();
    }
    data->renderQueue = queue;
    data->dist = 0;
    dataDict[key] = data;
    dataList.push_back(data);
}

void CustomRenderQueueMgr::Remove(const CustomRenderQueue& queue) {
    auto go = queue.gameObject();
    if (!go) return;
    auto found = dataDict.find(&go->transform());
    if (found == dataDict.end()) return;
    auto data = found->second;
    dataDict.erase(found);
    std::erase(dataList, data);
    // Lets go of the component, which a pooled record would otherwise keep alive.
    data->renderQueue.reset();
    pool.push(data);
}

void CustomRenderQueueMgr::Reorder() {
    // Without a live camera the materials keep the queues they had.
    if (!Engine::IsAlive(cam)) return;
    const glm::mat4 view = cam->worldToCameraMatrix();
    for (const auto& data : dataList) {
        auto go = data->renderQueue ? data->renderQueue->gameObject() : nullptr;
        if (!go) continue;
        // The world position taken as a direction: the camera's translation is left out,
        // which does not change the order.
        data->dist = (view * glm::vec4(go->transform().position(), 0.0f)).z;
    }
    // Stable, so objects at equal depth keep their order from frame to frame. With z values of -3
    // and -8, the object at -8 comes first and gets 3100, the other 3110.
    std::stable_sort(dataList.begin(), dataList.end(), compare_);
    for (size_t i = 0; i < dataList.size(); ++i) {
        if (dataList[i]->renderQueue)
            dataList[i]->renderQueue->SetRenderQueue(kBaseQueue + kQueueStep * static_cast<int>(i));
    }
}

}  // namespace Tamsel
