/*
 * Collects what lies under a screen point, front to back. HitTestAll walks the tree of each active
 * outermost canvas in drawing order, sorts the canvases, then reads both levels backwards. The
 * active raycasters append their scene hits afterwards, so UI hits come first whatever the
 * distances are. A caller that wants the topmost object can stop at the first usable entry.
 */
#include "platform/ui/HitTest.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/PointerRaycaster.h"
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
    // An inactive object ends the walk for its whole branch.
    if (!object->activeInHierarchy()) return;
    for (const auto& visual : object->GetComponents<Visual>()) {
        if (visual->HitTest(point)) {
            out.push_back({object, HitSource::Visual, 0, point});
            // One hit per object, however many of its visuals contain the point.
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
        // A nested canvas gets no entry of its own: the walk from an enabled canvas above descends
        // through it, and its graphics would be listed twice.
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
    // With draw orders 0, 1, 1 for canvases A, B, C the result runs C, B, A, and within each the
    // last drawn hit leads.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        out.insert(out.end(), it->hits.rbegin(), it->hits.rend());
}

void AddSceneHits(glm::vec2 point, std::vector<PointerHit>& out) {
    for (const auto& raycaster : PointerRaycaster::active()) raycaster->Raycast(point, out);
}
}  // namespace

std::vector<PointerHit> HitTestAll(const Tamsel::Engine::Engine& engine, glm::vec2 screenPoint) {
    std::vector<PointerHit> results;
    AddGraphicHits(engine, screenPoint, results);
    AddSceneHits(screenPoint, results);
    return results;
}

}  // namespace Tamsel::UI
