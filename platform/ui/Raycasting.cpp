/*
 * Builds one front-to-back list of the objects under a screen point. Graphics are gathered per
 * outermost canvas in drawing order and then reversed, because what is drawn last lies on top.
 * Collider hits are sorted by distance and appended after the graphics, so a graphic comes before
 * a collider however near that collider is.
 */
#include "platform/ui/Raycasting.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PhysicsRaycaster.h"
#include "platform/ui/ScreenCollider.h"

namespace Tamsel::UI {
namespace {
using Tamsel::Engine::GameObject;

// A nested canvas is already covered by the walk of the outer canvas's tree; starting from it
// again would list its objects twice. Its own sortingOrder therefore plays no part.
bool UnderAnotherCanvas(const GameObject& object) {
    for (auto p = object.transform().parent(); p; p = p->transform().parent()) {
        if (p->GetComponent<Canvas>()) return true;
    }
    return false;
}

// Graphics of one canvas tree hit by the point, in drawing order (parents before children,
// earlier siblings before later ones).
void CollectGraphicHits(const std::shared_ptr<GameObject>& object, glm::vec2 point, std::vector<RaycastResult>& out) {
    // An inactive object ends the walk here, so its whole subtree is skipped.
    if (!object->activeInHierarchy()) return;
    for (const auto& graphic : object->GetComponents<Graphic>()) {
        if (graphic->Raycast(point)) {
            out.push_back({object, RaycastSource::Graphic, 0, point});
            // One hit per object is enough, even when several of its graphics contain the point.
            break;
        }
    }
    for (const auto& child : object->transform().children()) CollectGraphicHits(child, point, out);
}

void AddGraphicHits(const Tamsel::Engine::Engine& engine, glm::vec2 point, std::vector<RaycastResult>& out) {
    struct CanvasHits {
        int sortingOrder;
        std::vector<RaycastResult> hits;
    };
    std::vector<CanvasHits> canvases;
    engine.ForEachObject([&](GameObject& object) {
        auto canvas = object.GetComponent<Canvas>();
        if (canvas && canvas->isActiveAndEnabled() && !UnderAnotherCanvas(object)) {
            CanvasHits entry{canvas->sortingOrder, {}};
            CollectGraphicHits(object.shared_from_this(), point, entry.hits);
            canvases.push_back(std::move(entry));
        }
        return true;
    });
    // Higher sorting order first; among equals the later canvas lies on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const CanvasHits& a, const CanvasHits& b) { return a.sortingOrder < b.sortingOrder; });
    // Both levels are read backwards. Canvases visited as A (order 0), B (1), C (1) sort to A, B,
    // C and come out as C, B, A; within each, children precede their parents.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) out.insert(out.end(), it->hits.rbegin(), it->hits.rend());
}

void AddPhysicsHits(const Tamsel::Engine::Engine& engine, glm::vec2 point, std::vector<RaycastResult>& out) {
    bool raycasting = false;
    engine.ForEachObject([&](GameObject& object) {
        for (const auto& raycaster : object.GetComponents<PhysicsRaycaster>()) raycasting |= raycaster->isActiveAndEnabled();
        // Returning false ends the walk early, since one enabled raycaster anywhere is enough to
        // let the colliders take part.
        return !raycasting;
    });
    if (!raycasting) return;
    std::vector<RaycastResult> hits;
    engine.ForEachObject([&](GameObject& object) {
        for (const auto& collider : object.GetComponents<ScreenCollider>()) {
            if (collider->Raycast(point)) {
                hits.push_back({object.shared_from_this(), RaycastSource::Physics, collider->distance, point});
                break;
            }
        }
        return true;
    });
    // Colliders at equal distance keep the order in which the engine visited their objects.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.distance < b.distance; });
    out.insert(out.end(), hits.begin(), hits.end());
}
}  // namespace

std::vector<RaycastResult> RaycastAll(const Tamsel::Engine::Engine& engine, glm::vec2 screenPoint) {
    std::vector<RaycastResult> results;
    AddGraphicHits(engine, screenPoint, results);
    AddPhysicsHits(engine, screenPoint, results);
    return results;
}

}  // namespace Tamsel::UI
