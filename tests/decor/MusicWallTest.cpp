// The music wall's name and glow, and the music button's pose, size and click.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Rotation.h"
#include "platform/mesh/Renderer.h"
#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"
#include "room/render/MusicBtn.h"
#include "room/render/MusicWallCtrl.h"
#include "tests/support/ConsoleLines.h"

namespace Tamsel {
namespace {
using Engine::GameObject;

TEST(MusicWall, ShownNamesDropTheExtensionAndCutAtTheCountWithoutSplittingAPair) {
    struct Case {
        const char* name;
        int maxCharCount;
        const char* shown;
    };
    const Case cases[] = {
        {"Summer Night Walk.mp3", 10, "Summer Nig..."},
        {"a.b.c", 10, "a.b"},
        {"Nocturne", 10, "Nocturne"},                          // 8 units: whole
        {"ABCDEFGHIJ.mp3", 10, "ABCDEFGHIJ"},                  // exactly 10 units: no dots
        {"ABCDEFGHIJK", 10, "ABCDEFGHIJ..."},                  // no extension, one unit too many
        {"ABCDEFGHI\U0001F3B5.mp3", 10, "ABCDEFGHI..."},       // the pair would be cut: the cut moves before it
        {"ABCDEFGH\U0001F3B5.mp3", 10, "ABCDEFGH\U0001F3B5"},  // the pair ends at 10: whole
        {"ABCDEFGH\U0001F3B5X", 10, "ABCDEFGH\U0001F3B5..."},  // the cut falls after the pair
        {"\U0001F3B5\U0001F3B5", 1, "..."},                    // nothing fits before the pair
        {"夜曲夜曲夜曲夜曲夜曲夜曲.flac", 10, "夜曲夜曲夜曲夜曲夜曲..."},  // one unit each
        {"", 10, ""},                                                      // none shows as empty
        {".mp3", 10, ""},
        {"abc", 0, "..."},
        {"abc", -3, "..."},  // a negative count counts as 0
        {"", -3, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MusicWallCtrl::ShownName(c.name, c.maxCharCount), c.shown) << c.name << " at " << c.maxCharCount;
    }
}

// A wall with its label child "SongName" and its background "Bg", whose material a second
// renderer shares.
class MusicWallTest : public ::testing::Test {
protected:
    void SetUp() override {
        wallObject = GameObject::Create("MusicWall");
        auto songName = GameObject::Create("SongName");
        songName->SetParent(wallObject);
        label = songName->AddComponent<Render::TextMeshPro>();
        auto bg = GameObject::Create("Bg");
        bg->SetParent(wallObject);
        material = std::make_shared<Engine::Material>("Wall", "Unlit");
        bg->AddComponent<Engine::MeshRenderer>()->set_sharedMaterial(material);
        other = GameObject::Create("OtherWall")->AddComponent<Engine::MeshRenderer>();
        other->set_sharedMaterial(material);
    }
    Engine::Engine engine;
    std::shared_ptr<GameObject> wallObject;
    std::shared_ptr<Render::TextMeshPro> label;
    std::shared_ptr<Engine::Material> material;
    std::shared_ptr<Engine::MeshRenderer> other;
};

TEST_F(MusicWallTest, TheGlowIsOnWhenCreatedAndFollowsThePlayStateOnTheSharedMaterial) {
    EXPECT_FALSE(material->HasProperty("_VoiceInt"));
    auto wall = wallObject->AddComponent<MusicWallCtrl>();
    EXPECT_EQ(wall->songNameTMP, label);
    EXPECT_EQ(wall->songVoiceMat, material);
    EXPECT_FLOAT_EQ(material->GetFloat("_VoiceInt"), 0.552f);
    wall->SetPlayState(true);
    EXPECT_FLOAT_EQ(material->GetFloat("_VoiceInt"), 0.552f);
    wall->SetPlayState(false);
    EXPECT_FLOAT_EQ(material->GetFloat("_VoiceInt"), 0.0f);
    EXPECT_FLOAT_EQ(other->sharedMaterial()->GetFloat("_VoiceInt"), 0.0f);  // its other user changes too
    wall->SetPlayState(true);
    EXPECT_FLOAT_EQ(material->GetFloat("_VoiceInt"), 0.552f);

    wall->SetMusicInfo("Summer Night Walk.mp3");
    EXPECT_EQ(label->text, "Summer Nig...");
    wall->maxCharCount = 20;
    wall->SetMusicInfo("Summer Night Walk.mp3");
    EXPECT_EQ(label->text, "Summer Night Walk");
    wall->SetMusicInfo("");
    EXPECT_EQ(label->text, "");
}

TEST_F(MusicWallTest, WithoutItsChildrenTheCallsDoNothing) {
    auto bare = GameObject::Create("BareWall")->AddComponent<MusicWallCtrl>();
    EXPECT_EQ(bare->songNameTMP, nullptr);
    EXPECT_EQ(bare->songVoiceMat, nullptr);
    bare->SetMusicInfo("Nocturne.mp3");
    bare->SetPlayState(false);
    // A wall whose background has no renderer and whose label went away.
    auto half = GameObject::Create("HalfWall");
    auto bg = GameObject::Create("Bg");
    bg->SetParent(half);
    auto songName = GameObject::Create("SongName");
    songName->SetParent(half);
    auto halfLabel = songName->AddComponent<Render::TextMeshPro>();
    auto wall = half->AddComponent<MusicWallCtrl>();
    EXPECT_EQ(wall->songVoiceMat, nullptr);
    wall->SetPlayState(true);
    Engine::DestroyImmediate(songName);
    wall->SetMusicInfo("Nocturne.mp3");
    EXPECT_EQ(halfLabel->text, "");
    EXPECT_FALSE(material->HasProperty("_VoiceInt"));
}

// A camera at the origin turned 20 degrees about y, and a button 10 units along its view.
class MusicBtnTest : public ::testing::Test {
protected:
    void SetUp() override {
        cameraObject = GameObject::Create("Main Camera");
        cameraObject->set_tag("MainCamera");
        cameraObject->transform().set_rotation(Engine::Euler(0, 20, 0));
        camera = cameraObject->AddComponent<Render::Camera>();
        camera->fieldOfView = 60;
        buttonObject = GameObject::Create("MusicBtn");
        buttonObject->transform().set_position(cameraObject->transform().forward() * 10.0f);
    }
    Engine::Engine engine;
    std::shared_ptr<GameObject> cameraObject, buttonObject;
    std::shared_ptr<Render::Camera> camera;
};

// 10 x tan(60 x 0.5 x 0.01745) x 0.15, with the factor as written (pi / 180 would give 0.8660254).
constexpr float kScaleAtTen = 0.8658279f;

TEST_F(MusicBtnTest, FacesTheCameraAndKeepsItsSizeOnScreenAfterTheLateStep) {
    auto button = buttonObject->AddComponent<MusicBtn>();
    EXPECT_EQ(button->ShortClickTimeThreshold(), 2.0f);
    engine.Step(1.0f / 30.0f);
    const auto& t = buttonObject->transform();
    EXPECT_NEAR(t.localScale().x, kScaleAtTen, 1e-5f);
    EXPECT_GT(std::fabs(t.localScale().x - 0.8660254f), 1.5e-4f);
    EXPECT_EQ(t.localScale(), glm::vec3(t.localScale().x));
    EXPECT_NEAR(std::fabs(glm::dot(t.rotation(), cameraObject->transform().rotation())), 1.0f, 1e-6f);
    EXPECT_EQ(button->mainCam.lock(), camera);  // the main camera, taken once

    // Twice as far, twice the scale; the camera turns and the button with it.
    buttonObject->transform().set_position(cameraObject->transform().forward() * 20.0f);
    cameraObject->transform().set_rotation(Engine::Euler(10, 50, 0));
    engine.Step(1.0f / 30.0f);
    EXPECT_NEAR(t.localScale().x, 2 * kScaleAtTen, 2e-5f);
    EXPECT_NEAR(std::fabs(glm::dot(t.rotation(), cameraObject->transform().rotation())), 1.0f, 1e-6f);
}

TEST_F(MusicBtnTest, AGivenCameraGoesBeforeTheMainOneAndWithoutAnyThePoseStays) {
    auto near = GameObject::Create("Near Camera");
    near->transform().set_position(cameraObject->transform().forward() * 5.0f);
    auto nearCamera = near->AddComponent<Render::Camera>();
    nearCamera->fieldOfView = 60;
    auto button = buttonObject->AddComponent<MusicBtn>();
    button->mainCam = nearCamera;
    button->KeepColliderSizeWithCamera();
    EXPECT_NEAR(buttonObject->transform().localScale().x, kScaleAtTen / 2, 1e-5f);

    Engine::DestroyImmediate(near);
    Engine::DestroyImmediate(cameraObject);
    buttonObject->transform().set_localScale({2, 3, 4});
    const auto rotation = buttonObject->transform().rotation();
    engine.Step(1.0f / 30.0f);
    EXPECT_EQ(buttonObject->transform().localScale(), glm::vec3(2, 3, 4));
    EXPECT_EQ(buttonObject->transform().rotation(), rotation);
}

TEST_F(MusicBtnTest, AShortClickWritesItsLine) {
    Testing::ConsoleLines console;
    auto button = buttonObject->AddComponent<MusicBtn>();
    ASSERT_TRUE(static_cast<bool>(button->onShortClickEvent));
    button->onShortClickEvent();
    EXPECT_EQ(console.lines, std::vector<std::string>{"log: @@@点击了 Music btn!"});
}

}  // namespace
}  // namespace Tamsel
