// The room scene's camera pieces as the camera tests build them: set-ups whose cameras aim at
// a role's "RoleModel/Head", chair groups, and the configuration of every kind.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/vcam/AimStages.h"
#include "platform/vcam/VirtualCamera.h"
#include "room/camera/AudioRoomCameraCfg.h"

namespace Tamsel::Testing {

// Console lines as "type: text".
inline void CaptureConsole(std::vector<std::string>& lines) {
    Engine::Console::SetSink([&lines](Engine::LogType type, const std::string& text) {
        lines.push_back(std::string(Engine::LogTypeName(type)) + ": " + text);
    });
}

// The scene's main camera, unlike what the rigs make of it: mask 0x0F, no HDR, no
// post-processing, orthographic.
inline std::shared_ptr<Render::Camera> MakeMainCamera() {
    auto main = Engine::GameObject::Create("Main Camera");
    main->set_tag("MainCamera");
    auto camera = main->AddComponent<Render::Camera>();
    camera->cullingMask = 0x0F;
    camera->allowHDR = false;
    camera->renderPostProcessing = false;
    camera->orthographic = true;
    return camera;
}

// A set-up of one kind (a point-of-view aim stage when `pov`), axes preset to 12 and 34.
inline std::shared_ptr<CM_Config> MakeCameraSetUp(CMType type, bool pov = false) {
    auto config = std::make_shared<CM_Config>();
    config->type = type;
    auto object = Engine::GameObject::Create("cm" + std::to_string(static_cast<int>(type)));
    config->cm = object->AddComponent<Vcam::VirtualCamera>();
    if (pov) object->AddComponent<Vcam::PovAim>();
    config->followTrName = "Head";
    config->lookTrName = "Head";
    config->isPOV = pov;
    config->verticalAxisInit = 12;
    config->horizontalAxisInit = 34;
    return config;
}

inline std::shared_ptr<ChairGroup_CM> MakeChairGroup(std::vector<int> seats) {
    auto group = std::make_shared<ChairGroup_CM>();
    group->type = CMType::Foucs_ChairGroup;
    group->cm = Engine::GameObject::Create("group")->AddComponent<Vcam::VirtualCamera>();
    group->chairIdxs = std::move(seats);
    return group;
}

// The configuration with every single kind and the groups [0..8], [3, 4, 5], [6, 7, 8].
inline std::shared_ptr<AudioRoomCameraCfg> MakeCameraCfg() {
    auto holder = Engine::GameObject::Create("Cfg");
    holder->SetActive(false);
    auto cfg = holder->AddComponent<AudioRoomCameraCfg>();
    cfg->cm_FullView = MakeCameraSetUp(CMType::FullView, true);
    cfg->cm_FollowLook = MakeCameraSetUp(CMType::FollowLook, true);
    cfg->cm_RoleDetail = MakeCameraSetUp(CMType::RoleDetail, true);
    cfg->cm_ChairFollowLook = MakeCameraSetUp(CMType::ChairFollowLook);
    cfg->cm_Foucs_ChairGroup = {MakeChairGroup({0, 1, 2, 3, 4, 5, 6, 7, 8}), MakeChairGroup({3, 4, 5}),
                                MakeChairGroup({6, 7, 8})};
    holder->SetActive(true);
    return cfg;
}

// A role "Role" with "RoleModel/Head" below it; answers the head.
inline std::shared_ptr<Engine::GameObject> MakeRole(std::shared_ptr<Engine::GameObject>& role) {
    role = Engine::GameObject::Create("Role");
    auto model = Engine::GameObject::Create("RoleModel");
    model->transform().SetParent(role, false);
    auto head = Engine::GameObject::Create("Head");
    head->transform().SetParent(model, false);
    return head;
}

}  // namespace Tamsel::Testing
