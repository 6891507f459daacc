/*
 * Binds the avatar rig's classes and numbers into one script state. Scripts pass regions and mount
 * points as plain ints, which are checked and turned into enumerators before a call reaches the
 * rig. The exported body shape goes out as a separate map object, which a script can read by key
 * or turn into JSON.
 */
#include "shell/scripthost/BindAvatarRig.h"

#include <stdexcept>
#include <string>

#include "avatar/rig/BodyShapeJson.h"
#include "avatar/rig/RoleBoneData.h"
#include "avatar/rig/SkinnedUtil.h"
#include "platform/script/ValueTypes.h"
#include "shell/scripthost/BindingHelpers.h"

namespace Tamsel::Bindings {
namespace {

using Script::ClassBuilder;
using GameObjectPtr = std::shared_ptr<Engine::GameObject>;

// Turns a script's number into a region. Values from 0 to kBoneScaleTypeCount - 1 pass; -1 or the
// count itself throws before SetScale or GetBoneScale is entered, so the rig stays unchanged.
BoneScaleType Region(int type) {
    if (type < 0 || type >= kBoneScaleTypeCount)
        throw std::invalid_argument("no BoneScaleType " + std::to_string(type));
    return static_cast<BoneScaleType>(type);
}

// Accepts 0, 1 and 2, the numbers of the Tamsel.MountPoint table below. The upper bound is written
// out here, so a new mount point needs a change both here and in that table.
MountPoint Mount(int point) {
    if (point < 0 || point > 2) throw std::invalid_argument("no MountPoint " + std::to_string(point));
    return static_cast<MountPoint>(point);
}

}  // namespace

void RegisterAvatarRig(lua_State* L) {
    // The map is what ExportScaleData answers. That method wraps its result in a new shared
    // object, so the script's map lives on independently of the rig component.
    ClassBuilder<BodyShapeMap>(L, "Tamsel.BodyShapeMap")
        .Getter("Count", [](BodyShapeMap& m) { return static_cast<int>(m.size()); })
        .Method("Keys", [](BodyShapeMap& m) { return m.Keys(); })
        .Method("Get",
                [](BodyShapeMap& m, int key) {
                    // Find gives null for an absent key, and the script then gets an empty list in
                    // place of an error. A script that must tell a missing key from an empty one
                    // should look through Keys.
                    const auto* values = m.Find(key);
                    return values ? *values : std::vector<float>{};
                })
        .Method("ToJson", [](BodyShapeMap& m) { return BodyShapeToJson(m); });

    ClassBuilder<RoleBoneData> rig(L, "Tamsel.RoleBoneData");
    // Where a method takes a key, it is the script's own int: the key given to CombineSkinned or
    // MountSkinned is the one to pass to Remove.
    rig.Base<Engine::Component>()
        .Method("Create", [](RoleBoneData& r, GameObjectPtr face, GameObjectPtr body) { r.Create(face, body); })
        .Method("SetScale",
                [](RoleBoneData& r, int type, float x, float y, float z) { r.SetScale(Region(type), x, y, z); })
        .Method("GetBoneScale", [](RoleBoneData& r, int type) { return r.GetBoneScale(Region(type)); })
        .Method("ExportScaleData", [](RoleBoneData& r) { return std::make_shared<BodyShapeMap>(r.ExportScaleData()); })
        .Method("GetBonePosition", [](RoleBoneData& r, std::string name) { return r.GetBonePosition(name); })
        .Method("GetBoneT", [](RoleBoneData& r, std::string name) { return r.GetBoneT(name); })
        .Method("CombineSkinned", [](RoleBoneData& r, GameObjectPtr part, int key) { r.CombineSkinned(part, key); })
        .Method("MountSkinned", [](RoleBoneData& r, GameObjectPtr prop, int key,
                                   int point) { r.MountSkinned(prop, key, Mount(point)); })
        .Method("Remove", [](RoleBoneData& r, int key) { r.Remove(key); })
        .Setter("IsUpdateOffScreen", [](RoleBoneData& r, bool value) { r.set_IsUpdateOffScreen(value); })
        .Method("SetFootRot", [](RoleBoneData& r, float angle) { r.SetFootRot(angle); })
        .Method("SetHipHeight", [](RoleBoneData& r, float height) { r.SetHipHeight(height); })
        .Method("GetHipHeight", [](RoleBoneData& r) { return r.GetHipHeight(); })
        .Method("GetHipOriginModifiedHeight", [](RoleBoneData& r) { return r.GetHipOriginModifiedHeight(); })
        .Method("GetHipFinalPos", [](RoleBoneData& r) { return r.GetHipFinalPos(); });
    AsComponent<RoleBoneData>(rig);

    ClassBuilder<SkinnedUtil>(L, "Tamsel.SkinnedUtil")
        .Static("CombineChickPet", [](GameObjectPtr chick, GameObjectPtr acce, std::string rootName) {
            return SkinnedUtil::CombineChickPet(chick, acce, rootName);
        });

    // These numbers are cast straight to BoneScaleType by Region, so they must stay equal to the
    // enumerators' values; UpperArm, for example, arrives as 7.
    NumberTable(L, "Tamsel.BoneScaleType",
                {{"Head", 0},
                 {"Neck", 1},
                 {"Chest", 2},
                 {"Breast", 3},
                 {"Body", 4},
                 {"Hip", 5},
                 {"Shoulder", 6},
                 {"UpperArm", 7},
                 {"LowerArm", 8},
                 {"Hand", 9},
                 {"UpperLeg", 10},
                 {"LowerLeg", 11},
                 {"Foot", 12},
                 {"Toe", 13}});
    // Mount casts these the same way, and its range check ends at the last of them.
    NumberTable(L, "Tamsel.MountPoint", {{"Head", 0}, {"Back", 1}, {"Tail", 2}});
}

}  // namespace Tamsel::Bindings
