// The decoration components as a scene file carries them: their registered names, their
// fields, and references to other objects of the same template.
#include <unistd.h>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/image/Image.h"

#include "platform/catalog/ContentCatalog.h"
#include "platform/catalog/ObjectTemplate.h"
#include "platform/engine/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/TextLabel.h"
#include "room/render/LightController.h"
#include "room/render/MusicBtn.h"
#include "room/render/MusicWallCtrl.h"
#include "room/render/RotationSystem.h"
#include "tests/support/HandMadeCatalog.h"

namespace Tamsel {
namespace {
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Parses scene templates from JSON text, instantiates them and reads the decoration components
// back. This stage text feeds the first test, which checks plain values and references given as
// paths from the root. A second test builds a small catalog on disk so that cookies named by
// address can be loaded, and a third feeds in values of the wrong kind and expects parsing to
// fail. The catalog is one instance shared by the whole process, so the tests that instantiate a
// template reset it before and after use.
constexpr const char* kStage = R"({"name": "Stage", "components": [
    {"type": "LightController", "fields": {
        "minChangeCookie": 1, "maxChangeCookie": 2, "cookies": [],
        "objs": ["Beams/A", "Beams/B"], "cookieLight": ["Spots/Left"],
        "minUntilFlicker": 3, "maxUntilFlicker": 4, "minFlickerFrequency": 0.1, "maxFlickerFrequency": 0.2,
        "minFlickering": 0.5, "maxFlickering": 1.5,
        "colorLights": ["Spots/Left", "Spots/Right"], "colors": [[1, 0, 0, 1], {"r": 0, "g": 1, "b": 0, "a": 1}],
        "GOMaterials": ["Glow"], "timeChangeColor": 0.75}}],
  "children": [
    {"name": "Beams", "children": [{"name": "A"}, {"name": "B", "active": false}]},
    {"name": "Spots", "children": [
        {"name": "Left", "components": [{"type": "Light", "fields": {"color": [1, 0.5, 0.25, 1], "intensity": 2}}]},
        {"name": "Right", "components": [{"type": "Light", "fields": {"cookie": null}}]}]},
    {"name": "Glow"},
    {"name": "Wall", "components": [{"type": "MusicWallCtrl", "fields": {
        "maxCharCount": 12, "preSongVoiceMatIntensity": 0.7, "propertyId__VoiceInt": "_Glow"}}],
     "children": [{"name": "SongName"}, {"name": "Bg"}]},
    {"name": "Button", "components": [{"type": "MusicBtn", "fields": {"initScale": 0.2, "mainCam": null}}]},
    {"name": "Fan", "components": [{"type": "RotationSystem", "fields": {
        "axis": 2, "positiveDirection": false, "local": true, "simpleRotation": true,
        "startRotVector": [0, 0, 45], "speedSimpleRotation": 60, "smoothTime": 0.5, "smoothlyStop": 2,
        "minAngle": -90, "maxAngle": 90}}]}]})";

// Covers both halves of loading: Parse checks the text and fills the template, then Instantiate
// creates the objects and resolves the references. The controller sits on the root and names
// children that come later in the text, so its references can't depend on the order of
// declaration.
TEST(DecorFields, AStageTemplateCarriesTheComponentsAndTheirReferences) {
    Engine::Engine engine;
    Catalog::ContentCatalog::ResetForTesting();
    Catalog::ObjectTemplate stage;
    std::string error;
    ASSERT_TRUE(Catalog::ObjectTemplate::Parse(kStage, stage, error)) << error;
    auto root = stage.Instantiate(nullptr);
    ASSERT_TRUE(root);

    auto lights = root->GetComponent<LightController>();
    ASSERT_TRUE(lights);
    EXPECT_EQ(lights->objs.size(), 2u);
    // Beams/B is inactive, yet the path still finds it, both for the stored reference and for this
    // lookup.
    EXPECT_EQ(lights->objs[1], root->transform().Find("Beams/B"));
    // Start states are taken from the referenced objects when the controller is created: A is
    // active and B is declared with active false, hence true then false.
    EXPECT_THAT(lights->startStatsOfLight, ElementsAre(true, false));
    auto left = root->transform().Find("Spots/Left")->GetComponent<Render::Light>();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->color, glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_FLOAT_EQ(left->intensity, 2);
    EXPECT_EQ(left->cookie, nullptr);
    // A path in a list of lights yields the Light component on that object, whereas the same kind
    // of path in objs yields the object itself.
    EXPECT_THAT(lights->cookieLight, ElementsAre(left));
    EXPECT_EQ(lights->colorLights.size(), 2u);
    EXPECT_EQ(lights->colorLights[1], root->transform().Find("Spots/Right")->GetComponent<Render::Light>());
    // The two colours are written differently in the text, one as an array of four numbers and one
    // as an object with r, g, b and a; both must give the same kind of value.
    EXPECT_THAT(lights->colors, ElementsAre(glm::vec4(1, 0, 0, 1), glm::vec4(0, 1, 0, 1)));
    EXPECT_EQ(lights->GOMaterials.size(), 1u);
    EXPECT_TRUE(lights->renderersMat.empty());  // "Glow" has no renderer here
    EXPECT_FLOAT_EQ(lights->maxFlickering, 1.5f);
    EXPECT_FLOAT_EQ(lights->timeChangeColor, 0.75f);

    auto wall = root->transform().Find("Wall")->GetComponent<MusicWallCtrl>();
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->maxCharCount, 12);
    EXPECT_FLOAT_EQ(wall->preSongVoiceMatIntensity, 0.7f);
    EXPECT_EQ(wall->propertyId__VoiceInt, "_Glow");

    auto button = root->transform().Find("Button")->GetComponent<MusicBtn>();
    ASSERT_TRUE(button);
    EXPECT_FLOAT_EQ(button->initScale, 0.2f);

    auto fan = root->transform().Find("Fan")->GetComponent<RotationSystem>();
    ASSERT_TRUE(fan);
    // The axis is stored as a number in the text, so 2 must keep meaning Z; reordering the enum
    // would change existing scenes.
    EXPECT_EQ(fan->axis, RotateAxis::Z);
    EXPECT_FALSE(fan->positiveDirection);
    EXPECT_TRUE(fan->local);
    EXPECT_TRUE(fan->simpleRotation);
    EXPECT_EQ(fan->curRotVector, glm::vec3(0, 0, 45));  // the start angles, when created
    EXPECT_FLOAT_EQ(fan->speedSimpleRotation, 60);
    EXPECT_FLOAT_EQ(fan->smoothlyStop, 2);
    EXPECT_FLOAT_EQ(fan->minAngle, -90);
    Catalog::ContentCatalog::ResetForTesting();
}

// Follows an address from the template to a loaded texture. The light and the controller's first
// entry share one address, the second entry uses another, and the third is in no catalog: parsing
// still accepts it, and it is dropped when the objects are created.
TEST(DecorFields, CookiesNamedByAddressAreLoadedWhenTheLightsAreCreated) {
    Engine::Engine engine;
    // The process id keeps test processes running at the same time out of each other's folder; the
    // removal below clears leftovers from an earlier process with the same id.
    const auto folder = std::filesystem::temp_directory_path() / ("tamsel-decor-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    Catalog::ContentCatalog::ResetForTesting();
    // The cache goes inside the scratch folder, so the removal at the end deletes it together with
    // the content.
    Catalog::ContentCatalog::Instance().resourceManager().cache().SetFolder((folder / "cache").string());
    // Four bytes per pixel: 2 x 2 x 4 = 16, all 255, which is opaque white.
    Image::Image gobo{2, 2, std::vector<uint8_t>(16, 255)};
    std::string png, error;
    ASSERT_TRUE(Image::EncodePng(gobo, png, error)) << error;
    // Both addresses carry the same PNG bytes, so the pictures can't tell the two textures apart;
    // the checks below compare names instead.
    Testing::RegisterHandMadeCatalog(
        (folder / "content").string(), "stage",
        {{"Assets/Stage/Gobo A.png", "Texture2D", png}, {"Assets/Stage/Gobo B.png", "Texture2D", png}});

    Catalog::ObjectTemplate t;
    ASSERT_TRUE(Catalog::ObjectTemplate::Parse(R"({"name": "Stage", "components": [
        {"type": "Light", "fields": {"cookie": "Assets/Stage/Gobo A.png"}},
        {"type": "LightController", "fields": {
            "cookies": ["Assets/Stage/Gobo A.png", "Assets/Stage/Gobo B.png", "Assets/Stage/missing.png"]}}]})",
                                               t, error))
        << error;
    {
        // The inner scope also drops the local pointers to the root, the light and the controller
        // before the catalog is reset.
        auto root = t.Instantiate(nullptr);
        ASSERT_TRUE(root);
        auto light = root->GetComponent<Render::Light>();
        ASSERT_TRUE(light->cookie);
        EXPECT_EQ(light->cookie->width(), 2);
        auto controller = root->GetComponent<LightController>();
        // The size must be asserted, not just expected, because the next lines index both entries.
        ASSERT_EQ(controller->cookies.size(), 2u);  // the address no catalog holds gives none
        EXPECT_EQ(controller->cookies[0]->name(), light->cookie->name());
        EXPECT_NE(controller->cookies[1]->name(), controller->cookies[0]->name());
        Engine::DestroyImmediate(root);  // the loads are released before the catalog goes
    }
    Catalog::ContentCatalog::ResetForTesting();
    std::filesystem::remove_all(folder);
}

// Each case pairs a template holding one bad value with the text its error must contain, so that
// whoever edits a scene can find the field. A list element is named with its index: [1, 0] has two
// numbers where a colour needs four, and is reported as colors[0].
TEST(DecorFields, AFieldOfTheWrongKindRefusesTheTemplate) {
    Engine::Engine engine;
    const char* cases[][2] = {
        {R"({"name": "W", "components": [{"type": "MusicWallCtrl", "fields": {"maxCharCount": "ten"}}]})",
         "maxCharCount"},
        {R"({"name": "L", "components": [{"type": "LightController", "fields": {"colors": [[1, 0]]}}]})", "colors[0]"},
        {R"({"name": "R", "components": [{"type": "RotationSystem", "fields": {"smoothTime": true}}]})", "smoothTime"},
        {R"({"name": "S", "components": [{"type": "Light", "fields": {"cookie": 3}}]})", "cookie"},
    };
    // The template and the error are new for each case, so a message left by one case can't
    // satisfy the next.
    for (const auto& c : cases) {
        Catalog::ObjectTemplate t;
        std::string error;
        EXPECT_FALSE(Catalog::ObjectTemplate::Parse(c[0], t, error)) << c[0];
        EXPECT_THAT(error, HasSubstr(c[1]));
    }
}

}  // namespace
}  // namespace Tamsel
