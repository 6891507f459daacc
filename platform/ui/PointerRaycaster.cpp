/*
 * Keeps the list of enabled raycasters that hit testing asks for. Components add and remove
 * themselves as they're switched on and off, and active() hands out a sorted copy, so later
 * changes to the list don't disturb a caller's loop.
 */
#include "platform/ui/PointerRaycaster.h"

#include <algorithm>

namespace Tamsel::UI {
namespace {
// Weak references, so the list keeps no raycaster alive.
std::vector<std::weak_ptr<PointerRaycaster>>& Enabled() {
    static std::vector<std::weak_ptr<PointerRaycaster>> raycasters;
    return raycasters;
}
}  // namespace

PointerRaycaster::~PointerRaycaster() = default;

void PointerRaycaster::OnEnable() {
    Enabled().push_back(std::static_pointer_cast<PointerRaycaster>(shared_from_this()));
}

void PointerRaycaster::OnDisable() {
    std::erase_if(Enabled(), [this](const std::weak_ptr<PointerRaycaster>& r) {
        auto raycaster = r.lock();
        return !raycaster || raycaster.get() == this;
    });
}

std::vector<std::shared_ptr<PointerRaycaster>> PointerRaycaster::active() {
    std::erase_if(Enabled(), [](const std::weak_ptr<PointerRaycaster>& r) { return r.expired(); });
    std::vector<std::shared_ptr<PointerRaycaster>> found;
    for (const auto& weak : Enabled()) {
        // Being listed isn't enough; the state is checked again at the time of the call.
        if (auto raycaster = weak.lock(); raycaster && raycaster->isActiveAndEnabled()) found.push_back(raycaster);
    }
    // Stable, so depths 1, 5, 1 give the 5 first and then the two 1s in enabling order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a->eventCameraDepth() > b->eventCameraDepth(); });
    return found;
}

}  // namespace Tamsel::UI
