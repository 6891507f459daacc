// The click-to-walk test of the developers' scenes: a press of the primary mouse button sends
// the navigation agent to the point of the scene under the pointer.
#pragma once

#include <memory>

#include "platform/engine/Component.h"

namespace Tamsel::Nav {
class NavMeshAgent;
}

class RoleNavigationView : public Tamsel::Engine::Component {
public:
    static constexpr float kMaxRayDistance = 10000.0f;

    std::shared_ptr<Tamsel::Nav::NavMeshAgent> agent;

protected:
    // Without an agent set it takes its own object's, adding one when there is none.
    void Start() override;
    void Update() override;
};
