// A navigation agent, a straight-line stand-in: it walks its object straight from where it
// stands to the end of its path, the walkable point nearest the destination (see
// NavWalkableArea.h), and turns it toward its heading as it goes.
//
// A destination set now becomes the path on the agent's next step (pathPending until then),
// as a path search would. Each Update of game time the agent speeds up by `acceleration`
// toward `speed`; with `autoBraking` it slows down ahead of the stop so that it arrives
// without overshooting (the speed it may have is what `acceleration` can brake over the way
// left); without it, it walks at full speed up to the stop. It stops where the way left
// equals `stoppingDistance` and never passes the path's end. It turns about the world's up
// axis toward the path's end by at most `angularSpeed` degrees a second. Setting the object's
// position moves the agent: it has no position of its own.
//
// Scene files name it "NavMeshAgent" with the fields "speed", "angularSpeed", "acceleration",
// "stoppingDistance" and "autoBraking".
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace Tamsel::Nav {

enum class NavPathStatus {
    PathComplete,  // the path ends at the destination
    PathPartial,   // the destination is off the walkable areas: the path ends at the nearest walkable point
    PathInvalid,   // no path (none asked for, or nowhere to walk)
};

class NavMeshAgent : public Engine::Component {
public:
    ~NavMeshAgent() override;

    float speed = 3.5f;           // units a second
    float angularSpeed = 120.0f;  // degrees a second
    float acceleration = 8.0f;    // units a second, each second
    float stoppingDistance = 0.0f;
    bool autoBraking = true;

    // Asks for a path to `target`. False, with a console line and the current path kept, when
    // the target is not finite or the agent is not active and enabled; false, with the path
    // dropped, when no walkable area counts.
    bool SetDestination(const glm::vec3& target);
    void set_destination(const glm::vec3& target) { SetDestination(target); }
    // The destination last asked for; the agent's position while none is.
    glm::vec3 destination() const;

    bool pathPending() const { return pending_; }
    bool hasPath() const { return hasPath_ && !pending_; }
    NavPathStatus pathStatus() const { return status_; }
    // The end of the path (also while it is pending); the agent's position without a path.
    glm::vec3 pathEndPosition() const;
    // The way left to the path's end; infinity while the path is pending, 0 without a path.
    float remainingDistance() const;

    // The agent's motion in its last step, in units a second.
    glm::vec3 velocity() const { return velocity_; }
    // A stopped agent keeps its path and stands still (its speed drops to 0 at once) until
    // it is released.
    bool isStopped() const { return stopped_; }
    void set_isStopped(bool stopped);

    // Puts the agent at the walkable point nearest `position` and drops its path; false,
    // with a console line and nothing moved, when the position is not finite or there is no
    // walkable area.
    bool Warp(const glm::vec3& position);
    // Drops the path; the agent stands where it is.
    void ResetPath();

protected:
    void Update() override;
    void OnDisable() override;

private:
    glm::vec3 position() const;
    void Turn(const glm::vec3& toward, float deltaSeconds);

    glm::vec3 destination_{0.0f};
    glm::vec3 pathEnd_{0.0f};
    bool hasDestination_ = false;
    bool hasPath_ = false;
    bool pending_ = false;
    bool stopped_ = false;
    NavPathStatus status_ = NavPathStatus::PathInvalid;
    float currentSpeed_ = 0.0f;
    glm::vec3 velocity_{0.0f};
};

}  // namespace Tamsel::Nav
