/*
 * Moves its own object after a head transform, either by a share of the gap or at a fixed speed.
 * Start places it relative to the root and LateUpdate brings it closer each frame; both do nothing
 * unless root and head are alive.
 */
#include "room/camera/CharacterVirtualHeadRig.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"

namespace Tamsel {

void ReadFields(Catalog::FieldReader& r, CharacterVirtualHeadRig& c) {
    r.Read("root", c.root);
    r.Read("realHeadRig", c.realHeadRig);
    r.Read("headFixedOffset", c.headFixedOffset);
    r.Read("correctionMode", c.correctionMode);
    r.Read("correctionFactor", c.correctionFactor);
}

namespace {
const Catalog::RegisterComponent<CharacterVirtualHeadRig> kHeadRig{"CharacterVirtualHeadRig"};

std::shared_ptr<Engine::Transform> Alive(const std::weak_ptr<Engine::Transform>& weak) {
    auto transform = weak.lock();
    return transform && transform->gameObject().IsAlive() ? transform : nullptr;
}
}  // namespace

CharacterVirtualHeadRig::~CharacterVirtualHeadRig() = default;

// Only stores the settings. The offset is read in Start alone, so a new one counts only if Init
// runs before Start.
void CharacterVirtualHeadRig::Init(const std::shared_ptr<Engine::Transform>& _root,
                                   const std::shared_ptr<Engine::Transform>& _realHeadRig, const glm::vec3& _headOffset,
                                   CorrectionMode _correctionMode, float _correctionFactor) {
    root = _root;
    realHeadRig = _realHeadRig;
    headFixedOffset = _headOffset;
    correctionMode = _correctionMode;
    correctionFactor = _correctionFactor;
}

void CharacterVirtualHeadRig::Start() {
    auto r = Alive(root);
    if (!r || !Alive(realHeadRig)) return;
    gameObject()->transform().set_position(r->position() + r->rotation() * headFixedOffset);
}

void CharacterVirtualHeadRig::LateUpdate() {
    auto head = Alive(realHeadRig);
    if (!Alive(root) || !head) return;
    const glm::vec3 h = head->position(), p = gameObject()->transform().position();
    const float dt = Engine::Time::smoothDeltaTime();
    glm::vec3 next = p;
    if (correctionMode == CorrectionMode::Time) {
        // A factor of 0 means at once (also with no time passed); a negative one keeps it still.
        if (correctionFactor == 0) {
            next = h;
        } else if (correctionFactor > 0) {
            // With a factor of 1.5 and a delta of 0.03 the share is 0.02, so a gap of 2 shrinks by
            // 0.04. The clamp keeps a long frame from overshooting the head.
            next = p + (h - p) * Engine::Mathf::Clamp01(dt / correctionFactor);
        }
    } else {
        const float step = correctionFactor * dt;
        const float distance = glm::distance(p, h);
        // At speed 1.5 and a delta of 0.02 the step is 0.03: a gap of 0.3 closes by a tenth, a gap
        // of 0.02 closes fully. Testing distance <= step first also avoids dividing by a zero
        // distance. A negative step moves nothing.
        if (step >= 0) next = distance <= step ? h : p + (h - p) * (step / distance);
    }
    // The next frame starts from the stored position, so a NaN written once would be carried on by
    // the blend.
    if (std::isfinite(next.x) && std::isfinite(next.y) && std::isfinite(next.z))
        gameObject()->transform().set_position(next);
}

}  // namespace Tamsel
