// The rig as the downloaded scripts drive it: build, dress, shape, read back, pet dressing.
#include "avatar/rigdemo/DemoAvatar.h"
#include "platform/mesh/SkinnedMeshRenderer.h"
#include "platform/script/Binding.h"
#include "tests/scripthost/ScriptHostFixture.h"

namespace Tamsel::Testing {
namespace {

// Lets a test hand engine objects to Lua by name and read results back as Lua globals, so one rig
// can be driven from script and then inspected from C++.
class RigScriptsTest : public ScriptHostFixture {
protected:
    // ASSERT_TRUE returns from this helper only, so after a failed load the test is marked failed
    // but its remaining lines still run.
    void Debug(const std::string& source) { ASSERT_TRUE(host->LoadDebug(source)) << host->loadError(); }
    // PushShared leaves the object on the Lua stack and lua_setglobal pops it, so the stack ends
    // at the height it had.
    void SetGlobal(const char* name, const std::shared_ptr<Engine::GameObject>& object) {
        lua_State* L = host->appdomain()->state();
        Script::PushShared(L, object);
        lua_setglobal(L, name);
    }
};

TEST_F(RigScriptsTest, ScriptsBuildDressShapeAndReadTheRig) {
    Debug("ready = true");
    auto avatar = Engine::GameObject::Create("Avatar");
    SetGlobal("avatar", avatar);
    SetGlobal("face", RigDemo::Instantiate("Face.glb", avatar));
    SetGlobal("body", RigDemo::Instantiate("Body.glb"));
    SetGlobal("top", RigDemo::Instantiate("Top.glb"));
    SetGlobal("hat", RigDemo::Instantiate("Hat.glb"));
    SetGlobal("pet", RigDemo::Instantiate("Pet.glb"));
    SetGlobal("acce", RigDemo::Instantiate("PetAcce.glb"));
    // Exec gives back the error text, so "" means the whole chunk ran. Results are left in globals
    // because a `local` ends with its chunk; `rig` is global for the same reason, as the second
    // chunk uses it again.
    ASSERT_EQ(Exec(R"(
        local T = Tamsel.BoneScaleType
        rig = avatar:AddComponent(Tamsel.RoleBoneData)
        rig:Create(face, body)
        rig:CombineSkinned(top, 1)
        rig:MountSkinned(hat, 10, Tamsel.MountPoint.Head)
        rig:SetScale(T.UpperLeg, 1.3, 1.3, 1.3)
        rig:SetScale(T.Head, 1.2, 1.2, 1.2)
        rig.IsUpdateOffScreen = true
        rig:SetFootRot(15)
        rig:SetHipHeight(0.8)
        local s = rig:GetBoneScale(T.UpperLeg)
        legs = string.format("%.2f %.2f %.2f", s.x, s.y, s.z)
        local map = rig:ExportScaleData()
        count = map.Count
        firstKey = map:Keys()[1]
        head = map:Get(T.Head)[2]
        json = map:ToJson()
        hipName = rig:GetBoneT("Hip").name
        unknown = rig:GetBoneT("NoSuchBone") == nil
        hatParent = hat.activeSelf
        dressed = Tamsel.SkinnedUtil.CombineChickPet(pet, acce, "Root") == pet
        same = avatar:GetComponent(Tamsel.RoleBoneData) == rig
    )"),
              "");
    EXPECT_EQ(Global("legs"), "1.30 1.30 1.30");
    EXPECT_EQ(Global("count"), "14");
    // The export lists all 14 regions, shaped or not, ordered by region name, which is why the
    // first key is 4 and not 0.
    EXPECT_EQ(Global("firstKey"), "4");
    // 1.2 held as a float and widened to a Lua number may print with trailing digits, so just the
    // first three characters are compared.
    EXPECT_EQ(Global("head").substr(0, 3), "1.2");
    EXPECT_NE(Global("json").find("\"10\":[1.3,1.3,1.3]"), std::string::npos) << Global("json");
    EXPECT_EQ(Global("hipName"), "Hip");
    EXPECT_EQ(Global("unknown"), "true");
    EXPECT_EQ(Global("dressed"), "true");
    EXPECT_EQ(Global("same"), "true");
    auto rig = avatar->GetComponent<RoleBoneData>();
    ASSERT_TRUE(rig && rig->skeleton);
    EXPECT_TRUE(rig->bodySkinned->updateWhenOffscreen());
    // 1 and 10 are the keys the script gave to CombineSkinned and MountSkinned. Parts and mounted
    // props are kept in separate dictionaries.
    EXPECT_TRUE(rig->dataDict.Find(1));
    EXPECT_TRUE(rig->mountDict.Find(10));
    Frames(1);
    ASSERT_EQ(Exec(R"(
        local p = rig:GetHipFinalPos()
        hip = string.format("%.3f %.3f", p.y, rig:GetHipHeight())
        raised = rig:GetHipOriginModifiedHeight() > 0.9
        local f = rig:GetBonePosition("Foot_L")
        foot = f.y < 0.3
        rig:Remove(10)
    )"),
              "");
    EXPECT_EQ(Global("hip"), "0.800 0.800");
    EXPECT_EQ(Global("raised"), "true");
    EXPECT_FALSE(rig->mountDict.Find(10));
    // A region or mount point outside the numbers is an argument error of the call.
    EXPECT_NE(Exec("rig:SetScale(14, 1, 1, 1)").find("BoneScaleType 14"), std::string::npos);
    EXPECT_NE(Exec("rig:MountSkinned(hat, 3, 7)").find("MountPoint 7"), std::string::npos);
}

}  // namespace
}  // namespace Tamsel::Testing
