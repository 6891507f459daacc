/*
 * Translates between function numbers and wire names through one table in which the position is
 * the number. Name indexes it, NameOrNumber adds a fallback to digits, and Parse searches it the
 * other way. The order of kNames must follow the constants in HttpTarsDefine, which the compiler
 * does not check. A surplus name fails to compile, but a missing one leaves a null last entry.
 */
#include "net/HttpTarsDefine.h"

#include <array>

namespace Tamsel {
namespace {

// In member order: index n is the function kBase + n.
constexpr std::array<const char*, HttpTarsDefine::kCount> kNames = {
    "getRoomById",
    "getOnSeatsByRoom",
    "tryOnSeat",
    "offSeat",
    "setMute",
    "getLastestConfig",
    "getUserInfoById",
    "getPellixAvatar",
    "savePellixAvatar",
    "savePellixAvatarAndReturn",
    "setCurrentPellixAvatar",
    "listKAvatarMaterialCategoryTags",
    "getUserProfileUploadToken",
    "listSkuPackageByCategory",
    "listSkuByIds",
    "getRelationTaskProcess",
    "feedRelationPet",
    "listUserPellixAvatars",
    "buyPellixSlot",
    "listImSession",
    "listRoomsByIds",
    "getImSession",
    "listIMMessagesByUser",
    "listImSessionGroupByRoom",
    "listUserSecondaryRelations",
    "listFriendsByRelation",
    "countUnreadMessageByType",
    "countFriends",
    "getIMContentUploadToken",
    "getFeedbackUploadToken",
    "mapUsersFriendRelation",
    "submitFriendApply",
    "queryGoodsIdsByGuid",
    "getSkuById",
    "getSpuById",
    "listPellixAvatars",
    "getRoomUploadToken",
    "updateLiveRoomSelective",
    "getSongList",
    "listSkuByCategory",
    "listFriends",
    "getUserPrivacySetting",
    "mapUsersVirtualRelation",
    "balance",
    "getPellixAvatarByIds",
    "orderGoods",
    "listMaterialStyles",
    "getMaterialTicketSku",
    "saveMaterialWork",
    "listMaterialWorks",
    "removeMaterialWork",
    "submitMaterialWork",
    "listUserPassedMaterials",
    "listRoomTopIncrementPointsRank",
    "getSubmitMaterialWorkRetain",
};

}  // namespace

// Accepts 99901000 to 99901054: 99901005 gives index 5, "getLastestConfig", and 99901055 gives
// null. The pointer is to a string literal, so it stays valid and is not to be freed.
const char* HttpTarsDefine::Name(int value) {
    if (value < kBase || value >= kBase + kCount) return nullptr;
    return kNames[static_cast<size_t>(value - kBase)];
}

// 99901043 gives "balance" and 7 gives "7".
std::string HttpTarsDefine::NameOrNumber(int value) {
    const char* name = Name(value);
    return name ? std::string(name) : std::to_string(value);
}

// Compares whole names, case included: "offSeat" matches at index 3 and gives 99901003, "offseat"
// gives nothing. Digits made by NameOrNumber are not read back.
std::optional<int> HttpTarsDefine::Parse(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i]) return kBase + static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace Tamsel
