// The gateway functions. A member's name is the function name on the wire; its number
// (99901000 + n, 99901000 being the HTTP channel's event area) is the event id under which
// the network manager broadcasts the reply.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tamsel {

// Gives each gateway function a compile-time number, counted up from kBase without gaps, and
// declares the lookups between number and name. The constants, kCount and the table kNames in
// HttpTarsDefine.cpp must change together. A new function takes the next free offset, raises
// kCount by one and adds its name at the end of the table; inserting one in the middle would
// renumber all those after it. HttpTars turns the number into the name, which HttpTarsChannel then
// writes into the packet.
struct HttpTarsDefine final {
    // Shifts the constants and the range that Name accepts together, and with them the event ids
    // of the replies.
    static constexpr int kBase = 99901000;

    static constexpr int getRoomById = kBase + 0;
    static constexpr int getOnSeatsByRoom = kBase + 1;
    static constexpr int tryOnSeat = kBase + 2;
    static constexpr int offSeat = kBase + 3;
    static constexpr int setMute = kBase + 4;
    // The text sent comes from kNames, so renaming this constant alone would not change what goes
    // out.
    static constexpr int getLastestConfig = kBase + 5;  // spelled so on the wire
    static constexpr int getUserInfoById = kBase + 6;
    static constexpr int getPellixAvatar = kBase + 7;
    // Parse compares full names, so "savePellixAvatar" finds this member and not the longer one
    // after it.
    static constexpr int savePellixAvatar = kBase + 8;
    static constexpr int savePellixAvatarAndReturn = kBase + 9;
    static constexpr int setCurrentPellixAvatar = kBase + 10;
    static constexpr int listKAvatarMaterialCategoryTags = kBase + 11;
    static constexpr int getUserProfileUploadToken = kBase + 12;
    static constexpr int listSkuPackageByCategory = kBase + 13;
    static constexpr int listSkuByIds = kBase + 14;
    static constexpr int getRelationTaskProcess = kBase + 15;
    static constexpr int feedRelationPet = kBase + 16;
    static constexpr int listUserPellixAvatars = kBase + 17;
    static constexpr int buyPellixSlot = kBase + 18;
    static constexpr int listImSession = kBase + 19;
    static constexpr int listRoomsByIds = kBase + 20;
    static constexpr int getImSession = kBase + 21;
    // IM is in capitals here but Im in listImSession; Parse tells them apart, so the case has to
    // be kept.
    static constexpr int listIMMessagesByUser = kBase + 22;
    static constexpr int listImSessionGroupByRoom = kBase + 23;
    static constexpr int listUserSecondaryRelations = kBase + 24;
    static constexpr int listFriendsByRelation = kBase + 25;
    static constexpr int countUnreadMessageByType = kBase + 26;
    static constexpr int countFriends = kBase + 27;
    static constexpr int getIMContentUploadToken = kBase + 28;
    static constexpr int getFeedbackUploadToken = kBase + 29;
    static constexpr int mapUsersFriendRelation = kBase + 30;
    static constexpr int submitFriendApply = kBase + 31;
    static constexpr int queryGoodsIdsByGuid = kBase + 32;
    static constexpr int getSkuById = kBase + 33;
    static constexpr int getSpuById = kBase + 34;
    static constexpr int listPellixAvatars = kBase + 35;
    static constexpr int getRoomUploadToken = kBase + 36;
    static constexpr int updateLiveRoomSelective = kBase + 37;
    static constexpr int getSongList = kBase + 38;
    static constexpr int listSkuByCategory = kBase + 39;
    static constexpr int listFriends = kBase + 40;
    static constexpr int getUserPrivacySetting = kBase + 41;
    static constexpr int mapUsersVirtualRelation = kBase + 42;
    static constexpr int balance = kBase + 43;
    // Offset 44, far from getPellixAvatar at 7: the order carries the numbers and does not group
    // by subject.
    static constexpr int getPellixAvatarByIds = kBase + 44;
    static constexpr int orderGoods = kBase + 45;
    static constexpr int listMaterialStyles = kBase + 46;
    static constexpr int getMaterialTicketSku = kBase + 47;
    static constexpr int saveMaterialWork = kBase + 48;
    static constexpr int listMaterialWorks = kBase + 49;
    static constexpr int removeMaterialWork = kBase + 50;
    static constexpr int submitMaterialWork = kBase + 51;
    static constexpr int listUserPassedMaterials = kBase + 52;
    static constexpr int listRoomTopIncrementPointsRank = kBase + 53;
    // The last offset has to be kCount - 1: 55 - 1 = 54, the number 99901054.
    static constexpr int getSubmitMaterialWorkRetain = kBase + 54;

    // Sizes kNames and bounds Name. If it stayed at 55 after a member with offset 55 was added,
    // Name would return null for that member.
    static constexpr int kCount = 55;

    // The member's name; null for a number outside the enumeration.
    static const char* Name(int value);
    // The member's name, or the number's decimal digits outside the enumeration.
    static std::string NameOrNumber(int value);
    // The number of the member with this name.
    static std::optional<int> Parse(std::string_view name);
};

}  // namespace Tamsel
