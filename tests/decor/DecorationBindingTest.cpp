// The music wall as the scripts reach it: found on its object, its name and its glow set.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/mesh/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/script/Binding.h"
#include "room/decorbind/BindDecoration.h"
#include "room/render/MusicWallCtrl.h"
#include "tests/scripthost/ScriptHostFixture.h"

namespace Tamsel {
namespace {
using Engine::GameObject;

// Drives the music wall from Lua and checks the results on the C++ objects it changes. The fixture
// builds a wall with a label and a background, registers the bindings, loads the script host and
// publishes the wall object as a Lua global. The test then runs short chunks through Exec, which
// returns an empty string on success and the error text otherwise. Globals set by one chunk, such
// as wall, remain for the later ones.
class DecorationBindingTest : public Testing::ScriptHostFixture {
protected:
    void SetUp() override {
        ScriptHostFixture::SetUp();
        DecorBind::Register();
        wallObject = GameObject::Create("MusicWall");
        auto songName = GameObject::Create("SongName");
        songName->SetParent(wallObject);
        label = songName->AddComponent<Render::TextMeshPro>();
        auto bg = GameObject::Create("Bg");
        bg->SetParent(wallObject);
        material = std::make_shared<Engine::Material>("Wall", "Unlit");
        bg->AddComponent<Engine::MeshRenderer>()->set_sharedMaterial(material);
        // Added after both children are complete, because the component looks up its label and
        // material when it is created.
        wallObject->AddComponent<MusicWallCtrl>();
        ASSERT_TRUE(host->LoadDebug("")) << host->loadError();
        lua_State* L = host->appdomain()->state();
        Script::PushShared(L, wallObject);
        // Takes the pushed object off the Lua stack and stores it under the name the chunks use.
        lua_setglobal(L, "wallObject");
    }
    std::shared_ptr<GameObject> wallObject;
    std::shared_ptr<Render::TextMeshPro> label;
    std::shared_ptr<Engine::Material> material;
};

TEST_F(DecorationBindingTest, ScriptsSetTheSongNameAndThePlayState) {
    ASSERT_EQ(Exec("wall = wallObject:GetComponent(Tamsel.MusicWallCtrl)"), "");
    ASSERT_EQ(Exec("wall:SetMusicInfo('Summer Night Walk.mp3')"), "");
    // Without its extension the name has 17 characters, over the default limit of 10, so the first
    // 10 are kept and dots added.
    EXPECT_EQ(label->text, "Summer Nig...");
    ASSERT_EQ(Exec("wall:SetPlayState(false)"), "");
    EXPECT_FLOAT_EQ(material->GetFloat("_VoiceInt"), 0.0f);
    ASSERT_EQ(Exec("wall:SetPlayState(true)"), "");
    EXPECT_FLOAT_EQ(material->GetFloat("_VoiceInt"), 0.552f);
    ASSERT_EQ(Exec("wall:SetMusicInfo(nil)"), "");  // none shows as an empty name
    EXPECT_EQ(label->text, "");
    EXPECT_NE(Exec("wall:SetPlayState('on')"), "");
    // The string argument raised an error before the call could touch the material, so the glow
    // keeps its value from SetPlayState(true).
    EXPECT_FLOAT_EQ(material->GetFloat("_VoiceInt"), 0.552f);
    // A second wall added by the scripts finds no children and does nothing.
    ASSERT_EQ(Exec("bare = Engine.GameObject.New('Bare'):AddComponent(Tamsel.MusicWallCtrl)"), "");
    EXPECT_EQ(Exec("bare:SetMusicInfo('x.mp3'); bare:SetPlayState(true)"), "");
}

}  // namespace
}  // namespace Tamsel
