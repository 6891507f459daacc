/*
 * Keeps a process-wide list of the enabled walkable areas and finds the point on them nearest a
 * given one. An area is a flat rectangle in its object's local x and z at the height of its
 * center. OnEnable adds an area to the list and OnDisable takes it out; NearestWalkablePoint asks
 * each listed area for its ClosestPoint and keeps the nearest.
 */
#include "platform/nav/NavWalkableArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace Tamsel::Nav {
namespace {

// Never destroyed: an area held until the process ends still leaves it safely.
std::vector<NavWalkableArea*>& Enabled() {
    static auto* areas = new std::vector<NavWalkableArea*>();
    return *areas;
}

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void ReadFields(Catalog::FieldReader& r, NavWalkableArea& a) {
    r.Read("center", a.center);
    r.Read("size", a.size);
}

namespace {
const Catalog::RegisterComponent<NavWalkableArea> kWalkableArea{"NavWalkableArea"};
}  // namespace

// The list holds raw pointers, so an area must leave it even if OnDisable did not run first.
NavWalkableArea::~NavWalkableArea() { std::erase(Enabled(), this); }

void NavWalkableArea::OnEnable() {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void NavWalkableArea::OnDisable() { std::erase(Enabled(), this); }

const std::vector<NavWalkableArea*>& NavWalkableArea::enabledAreas() { return Enabled(); }

glm::vec3 NavWalkableArea::ClosestPoint(const glm::vec3& worldPoint) const {
    auto go = gameObject();
    if (!go) return center;
    const auto& t = go->transform();
    glm::vec3 local = t.InverseTransformPoint(worldPoint);
    // The absolute value keeps the lower clamp bound below the upper for a negative size. With
    // size (10, 4) around 0, local (7, 3, 1) becomes (5, 0, 1).
    const glm::vec2 half = glm::abs(size) * 0.5f;
    local.x = std::clamp(local.x, center.x - half.x, center.x + half.x);
    local.z = std::clamp(local.z, center.z - half.y, center.z + half.y);
    local.y = center.y;
    return t.TransformPoint(local);
}

bool NavWalkableArea::NearestWalkablePoint(const glm::vec3& worldPoint, glm::vec3& out) {
    if (!IsFinite(worldPoint)) return false;
    float best = std::numeric_limits<float>::infinity();
    bool found = false;
    for (const NavWalkableArea* area : Enabled()) {
        const glm::vec3 p = area->ClosestPoint(worldPoint);
        const glm::vec3 d = p - worldPoint;
        const float distance = glm::dot(d, d);
        // Skips an area whose transform yields a non-finite point. On a tie the area listed first
        // wins, and `out` is untouched when nothing is found.
        if (IsFinite(p) && distance < best) {
            best = distance;
            out = p;
            found = true;
        }
    }
    return found;
}

}  // namespace Tamsel::Nav
