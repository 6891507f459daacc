// Stage lights on a scripted random source and a clock of 1/16 s frames (exact in binary, so
// the timers reach 0 on known frames): cookie swaps, flicker bursts and colour fades.
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/mesh/Renderer.h"
#include "platform/render/Light.h"
#include "room/render/LightController.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/ScriptedRandom.h"

namespace Tamsel {
namespace {
using Engine::GameObject;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

constexpr float kFrame = 1.0f / 16.0f;

// A scripted source for as long as it lives.
class ScopedRandom {
public:
    ScopedRandom()
        : source(std::make_shared<Testing::ScriptedRandom>()), previous_(Engine::Random::SetSource(source)) {}
    ~ScopedRandom() { Engine::Random::SetSource(previous_); }
    ScopedRandom(const ScopedRandom&) = delete;
    ScopedRandom& operator=(const ScopedRandom&) = delete;
    std::shared_ptr<Testing::ScriptedRandom> source;

private:
    std::shared_ptr<Engine::RandomSource> previous_;
};

// Colours met halfway through a fade, to float rounding.
::testing::AssertionResult Near(const glm::vec4& got, const glm::vec4& want) {
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(got[i] - want[i]) > 1e-6f) {
            return ::testing::AssertionFailure()
                   << "(" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << ") is not (" << want.r << ", "
                   << want.g << ", " << want.b << ", " << want.a << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// The scripted source gives each range's lower end: a quiet time of 0.5 s, bursts of 1 s,
// toggles every 0.25 s, cookie swaps every 10 s. A burst thus begins at frame 8 and every
// 24 frames after it (8 quiet frames, 16 burst frames).
class LightControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        on = GameObject::Create("BeamOn");
        off = GameObject::Create("BeamOff");
        off->SetActive(false);
        for (int i = 0; i < 2; ++i) lights.push_back(GameObject::Create("Spot")->AddComponent<Render::Light>());
        glow = GameObject::Create("Glow");
        auto material = std::make_shared<Engine::Material>("Glow", "Unlit/Transparent");
        material->SetColor("_TintColor", {0.1f, 0.2f, 0.3f, 0.25f});
        shared = material;
        glow->AddComponent<Engine::MeshRenderer>()->set_sharedMaterial(material);
        controllerObject = GameObject::Create("StageLights");
    }
    // A controller over both beams, both spots and the glow (and `extraMaterials`), made on an
    // inactive object so that its fields are set before it is created.
    std::shared_ptr<LightController> Make(std::vector<glm::vec4> colors = {}, float timeChangeColor = 0.25f,
                                          std::vector<std::shared_ptr<GameObject>> extraMaterials = {}) {
        controllerObject->SetActive(false);
        auto controller = controllerObject->AddComponent<LightController>();
        controller->minChangeCookie = 10, controller->maxChangeCookie = 11;
        controller->minUntilFlicker = 0.5f, controller->maxUntilFlicker = 2;
        controller->minFlickerFrequency = 0.25f, controller->maxFlickerFrequency = 0.5f;
        controller->minFlickering = 1, controller->maxFlickering = 2;
        controller->colors = std::move(colors);
        controller->timeChangeColor = timeChangeColor;
        controller->colorLights = lights;
        controller->objs = {on, off};
        controller->GOMaterials = {glow};
        for (auto& extra : extraMaterials) controller->GOMaterials.push_back(extra);
        controllerObject->SetActive(true);
        return controller;
    }
    // Steps to the end of frame `frame`.
    void StepTo(int frame) {
        while (engine.time().frameCount < frame) engine.Step(kFrame);
    }

    ScopedRandom random;
    Engine::Engine engine;
    std::shared_ptr<GameObject> on, off, glow, controllerObject;
    std::vector<std::shared_ptr<Render::Light>> lights;
    std::shared_ptr<Engine::Material> shared;
};

TEST_F(LightControllerTest, ABurstTogglesTheObjectsAndPutsThemBackAsTheyWereAtStart) {
    auto controller = Make();
    EXPECT_THAT(controller->startStatsOfLight, ElementsAre(true, false));
    // Which of the two beams is on after each frame.
    std::vector<std::string> seen;
    for (int frame = 1; frame <= 37; ++frame) {
        StepTo(frame);
        seen.push_back(std::string(on->activeSelf() ? "1" : "0") + (off->activeSelf() ? "1" : "0"));
        if (frame == 8) {
            EXPECT_EQ(controller->lightState, LightState::Flicker) << "the burst begins";
        }
        if (frame == 24) {
            EXPECT_EQ(controller->lightState, LightState::UntilFlicker) << "the burst has ended";
        }
    }
    std::vector<std::string> expected;
    for (int frame = 1; frame <= 37; ++frame) {
        // Toggles 0.25, 0.5 and 0.75 s into the burst (frames 12, 16, 20), back at 1 s (24);
        // the next burst begins at frame 32 and toggles at 36.
        const bool toggled = (frame >= 12 && frame < 16) || (frame >= 20 && frame < 24) || frame >= 36;
        expected.push_back(toggled ? "01" : "10");
    }
    EXPECT_EQ(seen, expected);
    // The draws: the cookie and quiet timers at start; per burst its length and a toggle time,
    // a new toggle time after each toggle, a new quiet time at its end.
    using P = std::pair<float, float>;
    const P cookie{10, 11}, quiet{0.5f, 2}, toggle{0.25f, 0.5f}, length{1, 2};
    EXPECT_THAT(random.source->askedFloats,
                ElementsAre(cookie, quiet, toggle, length, toggle, toggle, toggle, quiet, toggle, length, toggle));
}

TEST_F(LightControllerTest, CookiesAreDrawnForEachLightAndAnEmptyListKeepsThem) {
    auto a = Engine::Texture2D::Create(2, 2, "CookieA"), b = Engine::Texture2D::Create(2, 2, "CookieB");
    random.source->ints = {1, 0, 1, 1};
    auto controller = Make();
    controller->cookies = {a, b};
    controller->cookieLight = lights;
    controller->minChangeCookie = 0.1f, controller->maxChangeCookie = 0.3f;
    StepTo(1);
    EXPECT_EQ(lights[0]->cookie, nullptr);  // 0.1 s not yet passed
    StepTo(2);
    EXPECT_EQ(lights[0]->cookie, b);
    EXPECT_EQ(lights[1]->cookie, a);
    EXPECT_THAT(random.source->asked, ElementsAre(Pair(0, 2), Pair(0, 2)));
    EXPECT_FLOAT_EQ(controller->cookieTimer, 0.1f);  // drawn anew

    controller->cookies.clear();
    StepTo(3);
    EXPECT_FLOAT_EQ(controller->cookieTimer, 0.1f - kFrame);
    StepTo(4);
    EXPECT_EQ(lights[0]->cookie, b);
    EXPECT_EQ(lights[1]->cookie, a);
    EXPECT_EQ(random.source->asked.size(), 2u);
    EXPECT_FLOAT_EQ(controller->cookieTimer, 0.1f);  // drawn anew all the same
}

TEST_F(LightControllerTest, EachBurstFadesToTheNextColourAndTintsKeepTheirStartAlpha) {
    const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 0.5f}, blue{0, 0, 1, 1};
    auto controller = Make({red, green, blue});
    ASSERT_EQ(controller->renderersMat.size(), 1u);
    auto tint = [&] { return controller->renderersMat[0]->material()->GetColor("_TintColor"); };
    EXPECT_NE(controller->renderersMat[0]->material(), shared);  // the renderer's own copy is faded
    EXPECT_THAT(controller->startMatAlpha, ElementsAre(0.25f));

    StepTo(8);  // the fade's first step runs as the burst begins: a quarter of the way
    EXPECT_EQ(lights[0]->color, glm::vec4(1, 0.75f, 0.75f, 1));
    EXPECT_EQ(lights[1]->color, glm::vec4(1, 0.75f, 0.75f, 1));
    EXPECT_TRUE(Near(tint(), {0.1f + 0.9f * 0.25f, 0.15f, 0.225f, 0.25f}));
    EXPECT_EQ(controller->colorNumber, 0);
    StepTo(12);
    EXPECT_EQ(lights[0]->color, red);
    EXPECT_EQ(tint(), glm::vec4(1, 0, 0, 0.25f));
    EXPECT_EQ(shared->GetColor("_TintColor"), glm::vec4(0.1f, 0.2f, 0.3f, 0.25f));

    const glm::vec4 expected[] = {green, blue, red};
    for (int burst = 1; burst <= 3; ++burst) {
        StepTo(12 + 24 * burst);
        EXPECT_EQ(lights[1]->color, expected[burst - 1]) << "burst " << burst + 1;
        EXPECT_EQ(tint(), glm::vec4(glm::vec3(expected[burst - 1]), 0.25f)) << "burst " << burst + 1;
        EXPECT_EQ(controller->colorNumber, (burst + 1) % 3);
    }
}

TEST_F(LightControllerTest, FadesThatOverlapBothRunAndTheLaterOneWritesLast) {
    const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1};
    auto controller = Make({red, green}, 2.0f);  // a fade of 32 frames, longer than a burst cycle
    StepTo(31);
    EXPECT_TRUE(Near(lights[0]->color, {1, 0.25f, 0.25f, 1}));  // 24 of 32 frames toward red
    StepTo(32);  // the second burst: a second fade toward red again (the first has not ended)
    EXPECT_EQ(engine.runningRoutineCount(), 2);
    StepTo(33);  // the second fade began from (1, 0.25, 0.25) and is 2 of 32 frames along
    EXPECT_TRUE(Near(lights[0]->color, {1, 0.25f - 0.25f / 16, 0.25f - 0.25f / 16, 1}));
    StepTo(40);  // the first fade ends
    EXPECT_EQ(engine.runningRoutineCount(), 1);
    EXPECT_EQ(controller->colorNumber, 1);
    StepTo(56);  // the third burst fades toward green while the second still runs
    EXPECT_EQ(engine.runningRoutineCount(), 2);
    StepTo(64);  // the second fade ends on red
    EXPECT_EQ(controller->colorNumber, 0);
    EXPECT_EQ(engine.runningRoutineCount(), 1);
    StepTo(80);  // the fourth burst fades toward red: the third fade has not ended
    EXPECT_EQ(engine.runningRoutineCount(), 2);
    StepTo(88);  // the third fade ends on green, the fourth has written after it
    EXPECT_EQ(controller->colorNumber, 1);
    EXPECT_EQ(engine.runningRoutineCount(), 1);
    EXPECT_GT(lights[0]->color.r, 0.0f);
}

TEST_F(LightControllerTest, AMaterialObjectWithoutARendererIsSkippedWithALine) {
    Testing::ConsoleLines console;
    auto bare = GameObject::Create("Plain");
    auto controller = Make({{0, 0, 1, 1}}, 0.25f, {bare, nullptr, glow});
    EXPECT_THAT(console.lines, ElementsAre(HasSubstr("GOMaterials[1] \"Plain\" has no renderer"),
                                           HasSubstr("GOMaterials[2] (none) has no renderer")));
    ASSERT_EQ(controller->renderersMat.size(), 2u);
    EXPECT_THAT(controller->startMatAlpha, ElementsAre(0.25f, 0.25f));
    StepTo(12);
    EXPECT_EQ(controller->renderersMat[1]->material()->GetColor("_TintColor"), glm::vec4(0, 0, 1, 0.25f));
    EXPECT_EQ(lights[0]->color, glm::vec4(0, 0, 1, 1));
}

}  // namespace
}  // namespace Tamsel
