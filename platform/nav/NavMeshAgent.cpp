/*
 * Walks an object in a straight line to the walkable point nearest its destination. SetDestination
 * asks NavWalkableArea for that point and stores it as the path's end; Update then moves the
 * transform toward it, limits the speed and calls Turn. The position is read from the transform at
 * each use, so only the path, its flags and the current speed are kept here. ResetPath clears that
 * state for a failed search, a warp and a disable.
 */
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rotation.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavWalkableArea.h"

namespace Tamsel::Nav {
namespace {

// Below this the agent stands on the point it walks to.
constexpr float kArrived = 1e-4f;

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Describe(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

void ReadFields(Catalog::FieldReader& r, NavMeshAgent& a) {
    r.Read("speed", a.speed);
    r.Read("angularSpeed", a.angularSpeed);
    r.Read("acceleration", a.acceleration);
    r.Read("stoppingDistance", a.stoppingDistance);
    r.Read("autoBraking", a.autoBraking);
}

namespace {
const Catalog::RegisterComponent<NavMeshAgent> kAgent{"NavMeshAgent"};
}  // namespace

NavMeshAgent::~NavMeshAgent() = default;

glm::vec3 NavMeshAgent::position() const {
    auto go = gameObject();
    return go ? go->transform().position() : glm::vec3(0.0f);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!IsFinite(target)) {
        Engine::Console::LogWarning("NavMeshAgent on \"" + objectName() + "\": destination " + Describe(target) +
                                    " is not a finite point; the path is kept");
        return false;
    }
    if (!isActiveAndEnabled()) {
        Engine::Console::LogError("NavMeshAgent on \"" + objectName() +
                                  "\": a destination needs an active and enabled agent");
        return false;
    }
    glm::vec3 end;
    if (!NavWalkableArea::NearestWalkablePoint(target, end)) {
        Engine::Console::LogWarning("NavMeshAgent on \"" + objectName() + "\": no walkable area for destination " +
                                    Describe(target));
        ResetPath();
        return false;
    }
    destination_ = target;
    hasDestination_ = true;
    pathEnd_ = end;
    const glm::vec3 off = end - target;
    // Compares squared lengths, which avoids a root. Height counts too: a target 1 unit above a
    // level area ends in PathPartial even though the agent can stand right below it.
    status_ = glm::dot(off, off) <= kArrived * kArrived ? NavPathStatus::PathComplete : NavPathStatus::PathPartial;
    // The current speed is left alone, so an agent given a new destination while walking does not
    // start again from 0.
    pending_ = true;
    hasPath_ = true;
    return true;
}

glm::vec3 NavMeshAgent::destination() const { return hasDestination_ ? destination_ : position(); }

glm::vec3 NavMeshAgent::pathEndPosition() const { return hasPath_ ? pathEnd_ : position(); }

float NavMeshAgent::remainingDistance() const {
    // Tested first because a pending path already has hasPath_ set; the other order would report a
    // distance too early.
    if (pending_) return std::numeric_limits<float>::infinity();
    if (!hasPath_) return 0.0f;
    return glm::length(pathEnd_ - position());
}

void NavMeshAgent::set_isStopped(bool stopped) {
    stopped_ = stopped;
    if (stopped) {
        // Cleared here rather than in the next Update, so velocity() reads 0 at once. After
        // release the agent speeds up from 0 again.
        currentSpeed_ = 0;
        velocity_ = glm::vec3(0.0f);
    }
}

bool NavMeshAgent::Warp(const glm::vec3& target) {
    glm::vec3 place;
    if (!NavWalkableArea::NearestWalkablePoint(target, place)) {
        Engine::Console::LogWarning("NavMeshAgent on \"" + objectName() + "\": cannot warp to " + Describe(target) +
                                    " (not a finite point, or no walkable area)");
        return false;
    }
    if (auto go = gameObject()) go->transform().set_position(place);
    // The old path has to go, or the next Update would walk the agent from its new place back
    // toward the old end.
    ResetPath();
    return true;
}

// Leaves stopped_ as it is: an agent stopped before a reset stays stopped for its next destination
// too. The old points also remain, but the cleared flags keep them from being read.
void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    hasPath_ = false;
    pending_ = false;
    status_ = NavPathStatus::PathInvalid;
    currentSpeed_ = 0;
    velocity_ = glm::vec3(0.0f);
}

void NavMeshAgent::OnDisable() { ResetPath(); }

void NavMeshAgent::Turn(const glm::vec3& toward, float deltaSeconds) {
    const glm::vec3 flat(toward.x, 0.0f, toward.z);
    // A purely vertical heading has no direction on the ground, and normalising a zero vector
    // would give NaN, so the rotation is kept.
    if (glm::dot(flat, flat) < 1e-12f) return;
    auto& t = gameObject()->transform();
    const glm::quat from = t.rotation();
    const glm::quat to = Engine::LookRotation(glm::normalize(flat));
    const float angle = Engine::Angle(from, to);
    const float step = std::max(angularSpeed, 0.0f) * deltaSeconds;
    // At 120 degrees a second and a step of 0.02 s the limit is 2.4 degrees. An angle of 0 also
    // ends here, so the division below never sees 0.
    if (angle <= step) {
        t.set_rotation(to);
    } else if (step > 0) {
        // slerp takes the short way (it flips the end when the two are more than half a turn apart).
        t.set_rotation(glm::normalize(glm::slerp(from, to, step / angle)));
    }
}

void NavMeshAgent::Update() {
    const float dt = Engine::Time::deltaTime();
    // Also turns away NaN. With no time passed a pending path stays pending, and the division by
    // dt below is never reached with 0.
    if (!(dt > 0)) return;
    pending_ = false;
    velocity_ = glm::vec3(0.0f);
    if (!hasPath_ || stopped_) {
        currentSpeed_ = 0;
        return;
    }
    const glm::vec3 here = position();
    const glm::vec3 toEnd = pathEnd_ - here;
    const float distance = glm::length(toEnd);
    const float stopAt = std::max(stoppingDistance, 0.0f);
    const float wayLeft = distance - stopAt;
    // The path is kept on arrival, so hasPath() stays true. The first test also protects the
    // division by distance below.
    if (distance < kArrived || wayLeft <= 0) {
        currentSpeed_ = 0;
        return;
    }
    const float accel = std::max(acceleration, 0.0f);
    float wanted = std::max(speed, 0.0f);
    // From v² = 2ad: with acceleration 8 and 0.25 left, the cap is sqrt(4) = 2 units a second. At
    // speed 3.5 braking starts about 0.77 before the stop.
    if (autoBraking) wanted = std::min(wanted, std::sqrt(2.0f * accel * wayLeft));
    // Only speeding up is limited by acceleration; a lower wanted speed applies at once, which
    // keeps the agent on the braking curve.
    currentSpeed_ = currentSpeed_ < wanted ? std::min(wanted, currentSpeed_ + accel * dt) : wanted;
    const float stepLength = std::min(currentSpeed_ * dt, wayLeft);
    const glm::vec3 direction = toEnd / distance;
    auto& t = gameObject()->transform();
    // The last step lands on the end itself, so that arrival is exact.
    t.set_position(stepLength >= distance - kArrived ? pathEnd_ : here + direction * stepLength);
    // Taken from the distance really covered, so a last step cut short by wayLeft reports less
    // than currentSpeed_.
    velocity_ = direction * (stepLength / dt);
    if (stepLength >= wayLeft) currentSpeed_ = 0;
    Turn(direction, dt);
}

}  // namespace Tamsel::Nav
