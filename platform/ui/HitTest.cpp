#include "platform/ui/HitTest.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/ColliderPicker.h"
#include "platform/ui/ScreenCollider.h"
#include "platform/ui/Visual.h"

namespace Tamsel::UI {
namespace {
using Tamsel::Engine::GameObject;

bool UnderAnotherCanvas(const GameObject& object) {
    for (auto p = object.transform().parent(); p; p = p->transform().parent()) {
        if (p->GetComponent<Canvas>()) return true;
    }
    return false;
}

// Graphics of one canvas tree hit by the point, in drawing order (parents before children,
// earlier siblings before later ones).
void CollectGraphicHits(const std::shared_ptr<GameObject>& object, glm::vec2 point, std::vector<PointerHit>& out) {
    if (!object->activeInHierarchy()) return;
    for (const auto& visual : object->GetComponents<Visual>()) {
        if (visual->HitTest(point)) {
            out.push_back({object, HitSource::Visual, 0, point});
            break;
        }
    }
    for (const auto& child : object->transform().children()) CollectGraphicHits(child, point, out);
}

void AddGraphicHits(const Tamsel::Engine::Engine& engine, glm::vec2 point, std::vector<PointerHit>& out) {
    struct CanvasHits {
        int drawOrder;
        std::vector<PointerHit> hits;
    };
    std::vector<CanvasHits> canvases;
    engine.ForEachObject([&](GameObject& object) {
        auto canvas = object.GetComponent<Canvas>();
        if (canvas && canvas->isActiveAndEnabled() && !UnderAnotherCanvas(object)) {
            CanvasHits entry{canvas->drawOrder, {}};
            CollectGraphicHits(object.shared_from_this(), point, entry.hits);
            canvases.push_back(std::move(entry));
        }
        return true;
    });
    // Higher sorting order first; among equals the later canvas lies on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const CanvasHits& a, const CanvasHits& b) { return a.drawOrder < b.drawOrder; });
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        out.insert(out.end(), it->hits.rbegin(), it->hits.rend());
}

void AddPhysicsHits(const Tamsel::Engine::Engine& engine, glm::vec2 point, std::vector<PointerHit>& out) {
    bool picking = false;
    engine.ForEachObject([&](GameObject& object) {
        for (const auto& picker : object.GetComponents<ColliderPicker>()) picking |= picker->isActiveAndEnabled();
        return !picking;
    });
    if (!picking) return;
    std::vector<PointerHit> hits;
    engine.ForEachObject([&](GameObject& object) {
        for (const auto& collider : object.GetComponents<ScreenCollider>()) {
            if (collider->HitTest(point)) {
                hits.push_back({object.shared_from_this(), HitSource::Collider, collider->distance, point});
                break;
            }
        }
        return true;
    });
    std::stable_sort(hits.begin(), hits.end(),
                     [](const PointerHit& a, const PointerHit& b) { return a.distance < b.distance; });
    out.insert(out.end(), hits.begin(), hits.end());
}
}  // namespace

std::vector<PointerHit> HitTestAll(const Tamsel::Engine::Engine& engine, glm::vec2 screenPoint) {
    std::vector<PointerHit> results;
    AddGraphicHits(engine, screenPoint, results);
    AddPhysicsHits(engine, screenPoint, results);
    return results;
}

}  // namespace Tamsel::UI
