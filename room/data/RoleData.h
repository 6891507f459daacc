// The reference room's records: one member (RoleData) with its seat, speech and act states,
// and one gift (GiftInfo). Records are shared by reference: the local room server owns them,
// the role manager, the avatar controllers and the debug window hold the same objects.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/avatar/SavedAvatars.h"
#include "protocol/commerce/Goods.h"
#include "protocol/longconn/Events.h"
#include "protocol/rooms/SongsAndChat.h"
#include "protocol/shared/User.h"

namespace Tamsel::HotScripts::AudioRoom {

enum class RoleType : int { ON_AUDIO = 0, OFF_AUDIO = 1 };
enum class RoleOnlineState : int { OFF = 0, ON = 1 };
enum class RoleSpeechState : int { CANNOT_SPEECH = 0, SPEECHING = 1, SPEECH_OVER = 2, FORBIDDEN_SPEECH = 3 };
enum class RoleActState : int {
    MOVING = 0,
    HELLO = 1,
    SITDOWNING = 2,
    SITDOWN_IDLE = 3,
    STANDING = 4,
    STAND_IDLE = 5,
    SendingGift_Start = 6,
    SendingGift_Looping = 7,
    SendingGift_End = 8,
    ReceiveGift = 9,
};

class GiftInfo {
public:
    int id = 0;
    std::shared_ptr<tamsel::TGiftEvent> giftEvent;
    std::shared_ptr<tamsel::GoodsSpu> spu;
    bool globalCameraEvent = false;
    bool isAudienceSend = false;
    std::string name;
    int count = 0;
    int fromRoleId = 0;
    int toRoleId = 0;
    std::shared_ptr<tamsel::UserBase> fromRole;
};
using GiftList = std::vector<std::shared_ptr<GiftInfo>>;

class RoleData : public std::enable_shared_from_this<RoleData> {
public:
    // Raised when a member enters an important state (a gift sent or received, real speech);
    // shared by all members.
    static std::function<void(const std::shared_ptr<RoleData>&)> OnImportantAction;
    // The local member's record; set by nothing in the reference room.
    static std::shared_ptr<RoleData> Self;

    int id = 0;
    std::string name;
    std::vector<std::string> bodyParts;
    std::shared_ptr<tamsel::UserBase> userBase;
    std::shared_ptr<tamsel::MessageInfo> messageInfo;
    bool NeedRefreshRoleAvatar = false;
    bool NeedRefreshCDNData = false;
    bool isRoomOwner = false;
    int chairId = -1;
    int lastChairId = -1;
    int chairServerId = -1;
    int chairServerType = -1;
    RoleType roleType = RoleType::ON_AUDIO;
    RoleOnlineState onlineState = RoleOnlineState::ON;
    float speechingStopTime = -1;
    RoleSpeechState speechState = RoleSpeechState::CANNOT_SPEECH;
    RoleActState actState = RoleActState::MOVING;
    bool isSendingGift = false;
    bool isReceivingGift = false;
    GiftList sendOutGifts;
    GiftList notHandledGift;
    GiftList receivedGifts;
    GiftList notHandledAudienceGifts;

    // The setters raise OnImportantAction with this record (the sending and receiving
    // phases of a gift; real speech after a start, or a stop within 3 seconds of it).
    RoleSpeechState SpeechState() const { return speechState; }
    void SpeechState(RoleSpeechState value);
    RoleActState ActState() const { return actState; }
    void ActState(RoleActState value);

    const std::shared_ptr<tamsel::PellixAvatar>& RoleAvatarData() const { return roleAvatarData; }
    void RoleAvatarData(std::shared_ptr<tamsel::PellixAvatar> value);
    const std::string& RoleAvatarCDNData() const { return roleAvatarCDNData; }
    void RoleAvatarCDNData(std::string value);

    // Speaking until speechingStopTime (game time) and not muted in its room status.
    bool IsRealSpeeching() const;

private:
    std::shared_ptr<tamsel::PellixAvatar> roleAvatarData;
    std::string roleAvatarCDNData;
};
using RoleDataList = std::vector<std::shared_ptr<RoleData>>;

}  // namespace Tamsel::HotScripts::AudioRoom
