/*
 * Resolves one navigation agent at start, then in each frame turns a fresh press of mouse button 0
 * into a ray from the main camera and gives the point it hits to the agent.
 */
#include "shell/devtools/RoleNavigationView.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Mouse.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

using namespace Tamsel;

void RoleNavigationView::Start() {
    if (agent) return;
    auto go = gameObject();
    if (!go) return;
    agent = go->GetComponent<Nav::NavMeshAgent>();
    if (!agent) agent = go->AddComponent<Nav::NavMeshAgent>();
}

void RoleNavigationView::Update() {
    if (!Engine::IsAlive(agent) || !Engine::Mouse::GetMouseButtonDown(0)) return;
    auto camera = Render::Camera::main();
    if (!camera) return;
    const glm::vec3 pointer = Engine::Mouse::mousePosition();
    Physics::RaycastHit hit;
    // A ray that meets nothing within kMaxRayDistance leaves the agent's destination as it was.
    if (Physics::Physics::Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}), hit, kMaxRayDistance)) {
        agent->SetDestination(hit.point);
    }
}
