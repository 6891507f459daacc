// Demo of the room camera rig, in a small room of its own (a separate engine, so the other
// steps' scene is untouched): scripted switches print the live set-up (refusals print their
// console lines), a drag and a pinch print the touch axes and the follow distance, and the
// occluder hider prints the walls it hides and shows.
#include <ostream>
#include <string>

#include "host/DemoStep.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Time.h"
#include "platform/mesh/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/PointerTimeline.h"
#include "platform/vcam/BodyStages.h"
#include "platform/vcam/InputAxisSource.h"
#include "platform/vcam/VirtualCamera.h"
#include "room/camera/CameraMgr.h"
#include "room/camera/CinemachineDistanceExtend.h"

namespace {

namespace Engine = Tamsel::Engine;
using Tamsel::CMType;
using Engine::GameObject;

// The enum value indexes the table without a range check, so the names must stand in CMType's
// numeric order, and a new type needs its name here.
const char* TypeName(CMType type) {
    static const char* kNames[] = {"FullView", "FollowLook", "RoleDetail", "ChairFollowLook", "Foucs_ChairGroup"};
    return kNames[static_cast<int>(type)];
}

// Makes one camera set-up: a scene object with a virtual camera and a framing stage at the given
// distance. The config refers to the camera weakly (users lock cm), so it does not keep the camera
// alive.
std::shared_ptr<Tamsel::CM_Config> SetUp(CMType type, const std::string& name, float distance) {
    auto config = std::make_shared<Tamsel::CM_Config>();
    config->type = type;
    auto object = GameObject::Create(name);
    object->transform().set_position({0, 1.5f, -6});
    auto vcam = object->AddComponent<Tamsel::Vcam::VirtualCamera>();
    object->AddComponent<Tamsel::Vcam::FramingFollow>()->cameraDistance = distance;
    config->cm = vcam;
    // The same text as the name of the head object made in RunCameraRoom; rename both together.
    config->followTrName = "Head";
    return config;
}

void RunCameraRoom(std::ostream& out) {
    // Declared first, so it is destroyed after the other locals, among them the timeline that is
    // built on it.
    Engine::Engine engine;
    auto main = GameObject::Create("Main Camera");
    main->set_tag("MainCamera");
    main->AddComponent<Tamsel::Render::Camera>();
    auto role = GameObject::Create("Role");
    role->transform().set_position({0, 0, 4});
    auto model = GameObject::Create("RoleModel");
    model->transform().SetParent(role, false);
    auto head = GameObject::Create("Head");
    head->transform().SetParent(model, false);
    // With the role at z 4, the head stands at (0, 1.6, 4) in the world.
    head->transform().set_localPosition({0, 1.6f, 0});

    auto holder = GameObject::Create("AudioRoomCameraCfg");
    // The holder stays inactive until its four set-ups and the distance component are filled in,
    // so that nothing run on activation finds them empty.
    holder->SetActive(false);
    auto cfg = holder->AddComponent<Tamsel::AudioRoomCameraCfg>();
    cfg->cm_FullView = SetUp(CMType::FullView, "cm FullView", 8);
    cfg->cm_FollowLook = SetUp(CMType::FollowLook, "cm FollowLook", 4);
    cfg->cm_RoleDetail = SetUp(CMType::RoleDetail, "cm RoleDetail", 2);
    cfg->cm_ChairFollowLook = SetUp(CMType::ChairFollowLook, "cm ChairFollowLook", 5);
    auto distance = cfg->cm_FollowLook->cm.lock()->gameObject()->AddComponent<Tamsel::CinemachineDistanceExtend>();
    // Starts at the same 4 that the FollowLook set-up was given as its camera distance.
    distance->curDis = 4;
    holder->SetActive(true);

    auto router = GameObject::Create("PointerRouter")->AddComponent<Tamsel::UI::PointerRouter>();
    auto rig = GameObject::Create("CameraMgr");
    rig->SetActive(false);
    auto input = rig->AddComponent<Tamsel::CinemachineInputCtrl>();
    auto mgr = rig->AddComponent<Tamsel::CameraMgr>();
    rig->SetActive(true);
    engine.Step(0.1f);

    auto live = [&] { return mgr->curCM() ? TypeName(mgr->curCM()->type) : "none"; };
    // Prints the live set-up after the request, so a refused switch shows as an unchanged name.
    auto tryTo = [&](CMType type, bool forced) {
        out << "camera: switch to " << TypeName(type) << (forced ? " (forced)" : "") << "\n";
        mgr->SetCurCM(mgr->GetCM(type), role->transform().shared(), forced);
        out << "camera: live " << live() << ", protection " << mgr->lockLeftTime << " s\n";
    };
    tryTo(CMType::FullView, false);
    tryTo(CMType::FollowLook, false);
    tryTo(CMType::RoleDetail, true);
    tryTo(CMType::FullView, false);
    tryTo(CMType::FullView, true);
    tryTo(CMType::FollowLook, false);
    // 51 steps of 0.1 s make 5.1 s. The same unforced switch to FollowLook is tried before and
    // after the wait, so the two results show what the elapsed protection time changes.
    engine.StepFrames(51, 0.1f);
    out << "camera: 5.1 s later\n";
    tryTo(CMType::FollowLook, false);

    // A one-finger drag, then a two-finger pinch, 10 frames a second.
    auto axes = [&](const char* what) {
        out << "camera: " << what << ": Mouse X " << Tamsel::Vcam::InputAxisSource::GetInputAxis("Mouse X")
            << ", Mouse Y " << Tamsel::Vcam::InputAxisSource::GetInputAxis("Mouse Y") << ", Mouse ScrollWheel "
            << Tamsel::Vcam::InputAxisSource::GetInputAxis("Mouse ScrollWheel") << ", follow distance "
            << distance->curDis << "\n";
    };
    // The pointer events are placed on absolute frame numbers, counted from the frame reached so
    // far.
    const int start = Engine::Time::frameCount();
    Tamsel::UI::PointerTimeline timeline(engine, *router, 0.1f);
    timeline.Down(start + 1, {300, 600}).Move(start + 2, {340, 620}).Up(start + 3, {340, 620});
    // Stops on the frame of the move, with the release still to come at start + 3, so the axes are
    // read while the finger is down.
    timeline.RunTo(start + 2);
    axes("drag 40 px right, 20 up");
    // Begins one frame after the drag's release, so the gestures do not overlap. The fingers go
    // from 460 - 260 = 200 px to 520 - 200 = 320 px apart around an unchanged midpoint of x 360, a
    // pinch without a pan.
    timeline.Down(start + 4, {260, 600}, 0).Down(start + 4, {460, 600}, 1);
    timeline.Move(start + 5, {200, 600}, 0).Move(start + 5, {520, 600}, 1);
    timeline.RunTo(start + 5);
    axes("pinch from 200 px to 320 px apart");
    // One more frame without a move and with both fingers still down shows what the axes and the
    // distance do when the pinch rests.
    timeline.RunTo(start + 6);
    axes("pinch held");
    out << "camera: protected by touch: " << mgr->lockLeftTime << " s left\n";

    // Scenery between the camera and the role hides; taken away, it shows again.
    auto wall = GameObject::Create("Wall");
    wall->set_layer(Engine::LayerMask::NameToLayer("Environment"));
    // A plain pointer into an object the camera manager owns, usable only while the manager keeps
    // it.
    auto* hider = mgr->cameraHideBehaviour.get();
    auto report = [&](const char* when) {
        out << "camera: hider " << when << ": " << hider->cullingObjects.size() << " hidden";
        for (const auto& entry : hider->cullingObjects) {
            // The entries hold their colliders weakly: one whose collider is gone still counts in
            // the total but is not named.
            if (auto collider = entry.collider.lock())
                out << " " << collider->gameObject()->name() << " (" << entry.renderers.size() << " renderers)";
        }
        out << "\n";
    };
    // The hider checks only after the camera moved or zoomed: the live camera's lens zooms.
    auto& lens = std::dynamic_pointer_cast<Tamsel::Vcam::VirtualCamera>(mgr->curCM()->cm.lock())->lens;
    const glm::vec3 eye = main->transform().position();
    // Halfway between the camera's present position and the role's origin, so the wall crosses the
    // line between them.
    wall->transform().set_position((eye + role->transform().position()) * 0.5f);
    wall->AddComponent<Tamsel::Physics::BoxCollider>()->size = {3, 3, 0.2f};
    wall->AddComponent<Engine::MeshRenderer>();
    lens.fieldOfView += 1;
    engine.StepFrames(2, 0.1f);
    report("with a wall in the way");
    wall->transform().set_position({50, 0, 0});
    // Puts the lens back to its former angle and is at the same time the zoom that makes the hider
    // check again.
    lens.fieldOfView -= 1;
    engine.StepFrames(2, 0.1f);
    report("with the wall moved away");
    out << "camera: the wall's renderer is " << (wall->GetComponent<Engine::MeshRenderer>()->enabled() ? "on" : "off")
        << "\n";
    // This collection is reached through the class, not through an object of this room, so it is
    // emptied here to keep the room's entries from reaching later steps.
    Tamsel::CinemachineHideCullingObjects::ShouldCullOffTransforms().clear();
}

// Before the render step, whose camera would otherwise be the main one.
const Tamsel::Host::DemoStep kCamera{"camera", 74, [](Tamsel::Host::DemoContext& ctx) { RunCameraRoom(ctx.out); }};

}  // namespace
