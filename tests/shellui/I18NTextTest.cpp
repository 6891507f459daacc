// The localised label: its text from the key when it first runs and on each new key, and the
// layout rebuild one frame later on an object with a content-size fitter.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIObjects.h"
#include "shell/ui/I18N_Text.h"
#include "shell/ui/UiServices.h"

namespace {

using Tamsel::I18N_Text;
using Tamsel::UiServices;
namespace Engine = Tamsel::Engine;
namespace UI = Tamsel::UI;

// Stands in for localisation: the text is "language:key", which shows both the key asked for and
// the language at that moment, and lookups counts the calls. The function captures this, so
// TearDown must clear it before the fixture goes.
class I18NTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        UiServices::GetStr = [this](const std::string& key) {
            ++lookups;
            return language + ":" + key;
        };
    }
    void TearDown() override { UiServices::GetStr = nullptr; }
    // The fitter is added here, before the test adds I18N_Text, so it is already present when the
    // label first runs.
    std::shared_ptr<Engine::GameObject> Label(bool withFitter) {
        auto object = UI::CreateUIObject("Label", nullptr, {});
        object->AddComponent<UI::Text>();
        if (withFitter) object->AddComponent<UI::ContentSizeFitter>();
        return object;
    }

    Engine::Engine engine;
    std::string language = "CN";
    int lookups = 0;
};

TEST_F(I18NTextTest, TextOfTheKeyWithoutFitterStartsNoRoutine) {
    auto object = Label(false);
    auto label = object->AddComponent<I18N_Text>();
    // A label has this key until another is set, even before its first frame.
    EXPECT_EQ(label->key(), "Common_Queren");
    engine.Step(1.0f / 30);
    EXPECT_FALSE(label->hasContentFitter);
    EXPECT_EQ(object->GetComponent<UI::Text>()->text, "CN:Common_Queren");
    // The first run looks the text up exactly once.
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(engine.runningRoutineCount(), 0);

    label->set_key("BaseCommon_Quxiao");
    EXPECT_EQ(object->GetComponent<UI::Text>()->text, "CN:BaseCommon_Quxiao");
    EXPECT_EQ(engine.runningRoutineCount(), 0);

    // A later language change is not followed until the next refresh.
    language = "EN";
    engine.StepFrames(3, 1.0f / 30);
    EXPECT_EQ(object->GetComponent<UI::Text>()->text, "CN:BaseCommon_Quxiao");
    // Setting the key it already has still looks the text up again; skipping equal keys would
    // leave the old language on screen.
    label->set_key("BaseCommon_Quxiao");
    EXPECT_EQ(object->GetComponent<UI::Text>()->text, "EN:BaseCommon_Quxiao");
}

// The text changes at once, but the rebuild is a routine that waits a frame, so the count lags
// behind the text: 0 after the first step, 1 after the second.
TEST_F(I18NTextTest, FitterGetsItsRebuildOneFrameAfterEachText) {
    auto object = Label(true);
    auto label = object->AddComponent<I18N_Text>();
    auto fitter = object->GetComponent<UI::ContentSizeFitter>();
    engine.Step(1.0f / 30);  // first run: text, and the rebuild waits a frame
    EXPECT_TRUE(label->hasContentFitter);
    EXPECT_EQ(fitter->layoutRebuilds(), 0);
    engine.Step(1.0f / 30);
    EXPECT_EQ(fitter->layoutRebuilds(), 1);
    label->set_key("Room_Title");
    EXPECT_EQ(object->GetComponent<UI::Text>()->text, "CN:Room_Title");
    // The new text is already there while the count is still that of the previous text.
    EXPECT_EQ(fitter->layoutRebuilds(), 1);
    engine.StepFrames(2, 1.0f / 30);
    EXPECT_EQ(fitter->layoutRebuilds(), 2);
}

TEST_F(I18NTextTest, KeyIsItsOwnTextUntilLocalisationIsLinked) {
    UiServices::GetStr = nullptr;
    auto object = Label(false);
    // No frame is stepped here: set_key writes the text at once, even before the first run and
    // with the default key.
    object->AddComponent<I18N_Text>()->set_key("Common_Queren");
    EXPECT_EQ(object->GetComponent<UI::Text>()->text, "Common_Queren");
}

}  // namespace
