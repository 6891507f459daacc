// The room scene's camera set-ups, as its authors placed them: one per single camera kind and
// a list of chair-group set-ups, each naming a virtual camera and how it aims at a role. When
// it is created it switches every set-up's camera object off, so none is live before the
// first switch.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/vcam/VirtualCameraBase.h"

namespace Tamsel {

enum class CMType : int { FullView = 0, FollowLook = 1, RoleDetail = 2, ChairFollowLook = 3, Foucs_ChairGroup = 4 };

struct CM_Config {
    virtual ~CM_Config() = default;

    CMType type = CMType::FullView;
    std::weak_ptr<Vcam::VirtualCameraBase> cm;
    std::string followTrName;  // below the role's "RoleModel"; empty for none
    std::string lookTrName;
    bool isPOV = false;
    float verticalAxisInit = 0;
    float horizontalAxisInit = 0;
    std::weak_ptr<Engine::GameObject> targetGO;  // the role of the last switch
};

struct Chair_CM : CM_Config {
    int chairIdx = 0;
};

struct ChairGroup_CM : CM_Config {
    std::vector<int> chairIdxs;
};

class AudioRoomCameraCfg : public Engine::Component {
public:
    ~AudioRoomCameraCfg() override;

    std::shared_ptr<CM_Config> cm_FullView;
    std::shared_ptr<CM_Config> cm_FollowLook;
    std::shared_ptr<CM_Config> cm_RoleDetail;
    std::shared_ptr<CM_Config> cm_ChairFollowLook;
    std::vector<std::shared_ptr<ChairGroup_CM>> cm_Foucs_ChairGroup;

    const std::shared_ptr<CM_Config>& CM_FullView() const { return cm_FullView; }
    const std::shared_ptr<CM_Config>& CM_FollowLook() const { return cm_FollowLook; }
    const std::shared_ptr<CM_Config>& CM_RoleDetail() const { return cm_RoleDetail; }
    const std::shared_ptr<CM_Config>& CM_ChairFollowLook() const { return cm_ChairFollowLook; }
    const std::vector<std::shared_ptr<ChairGroup_CM>>& CM_Foucs_ChairGroup() const { return cm_Foucs_ChairGroup; }

    // The first one in the loaded scenes, or none.
    static std::shared_ptr<AudioRoomCameraCfg> FindFirst();

protected:
    void Awake() override;
};

}  // namespace Tamsel
