// The text input field: focus by click, typing within the limit, its label and placeholder.
#include <gmock/gmock.h>

#include "platform/ui/InputField.h"
#include "tests/ui/UiTestScene.h"

namespace Tamsel::UI::Testing {
namespace {

using ::testing::ElementsAre;

// What the field raised; it outlives the scene, whose end takes the field's focus away.
struct Raised {
    std::vector<std::string> changes, ends;
};

// The order of the bases matters: they are destroyed last to first, so Raised goes after the
// scene. Swapped, a listener called while the scene ends would push into a destroyed vector.
class InputFieldTest : public Raised, public UiScene {
protected:
    InputFieldTest() {
        auto object = Element("Input", {0, 0}, {200, 40});
        field = object->AddComponent<InputField>();
        field->textComponent = CreateUIObject("Text", object, {})->AddComponent<Text>();
        field->placeholder = CreateUIObject("Placeholder", object, {})->AddComponent<Text>();
        field->onValueChanged.AddListener(Delegate<std::string>([this](std::string text) { changes.push_back(text); }));
        field->onEndEdit.AddListener(Delegate<std::string>([this](std::string text) { ends.push_back(text); }));
    }
    // The constructor above can already use this alias, since member function bodies see the
    // complete class.
    template <class... A>
    using Delegate = Tamsel::Common::Delegate<A...>;

    std::shared_ptr<InputField> field;
};

TEST_F(InputFieldTest, TakesTypingOnlyOnceAClickFocusedIt) {
    // Not focused yet, so the text is dropped and no change is raised.
    field->Type("12");
    EXPECT_EQ(field->text(), "");
    Timeline().Down(1, {20, 20}).Up(2, {20, 20}).RunTo(2);
    ASSERT_TRUE(field->isFocused());
    field->Type("12");
    field->Type("8");
    field->Backspace();
    field->Type("9");
    EXPECT_EQ(field->text(), "129");
    EXPECT_EQ(field->textComponent->text, "129");
    EXPECT_FALSE(field->placeholder->isShown());
    // Submitting raises the end of the edit once with the final text and gives up the focus, so
    // the "0" typed below is dropped.
    field->Submit();
    EXPECT_FALSE(field->isFocused());
    // One change for each accepted call, carrying the whole text: Backspace turns "128" into "12"
    // and raises that too.
    EXPECT_THAT(changes, ElementsAre("12", "128", "12", "129"));
    EXPECT_THAT(ends, ElementsAre("129"));
    field->Type("0");
    EXPECT_EQ(field->text(), "129");
}

TEST_F(InputFieldTest, KeepsToItsCharacterLimitInWholeCharacters) {
    field->characterLimit = 3;
    field->ActivateInputField();
    field->Type("a\xC3\xA9");  // "aé": two characters, three bytes
    // Two of three characters are taken, so "b" still fits and "c" is cut off.
    field->Type("bc");
    // The literal is split because a hex escape takes in each hex digit that follows, and "b" is
    // one.
    EXPECT_EQ(field->text(),
              "a\xC3\xA9"
              "b");
    field->Backspace();
    // Removes both bytes of the "é" together.
    field->Backspace();
    EXPECT_EQ(field->text(), "a");
    // The setter keeps to the limit as typing does: four characters become three.
    field->set_text("wxyz");
    EXPECT_EQ(field->text(), "wxy");
}

TEST_F(InputFieldTest, SetTextRaisesChangesOnlyForANewTextAndShowsThePlaceholderWhenEmpty) {
    field->set_text("320");
    field->set_text("320");
    // The label follows, but "64" never reaches the listeners. Emptying the text afterwards is
    // again a change and raises "".
    field->SetTextWithoutNotify("64");
    EXPECT_EQ(field->textComponent->text, "64");
    field->set_text("");
    EXPECT_TRUE(field->placeholder->isShown());
    EXPECT_THAT(changes, ElementsAre("320", ""));
}

TEST_F(InputFieldTest, LosesItsFocusWhenDisabledOrNotInteractable) {
    field->interactable = false;
    // Refused while not interactable, so no edit begins here and none ends: only the "5" below is
    // raised as an end.
    field->ActivateInputField();
    EXPECT_FALSE(field->isFocused());
    field->interactable = true;
    field->ActivateInputField();
    field->Type("5");
    // Disabling a focused field ends its edit, passing on the text typed so far.
    field->set_enabled(false);
    EXPECT_FALSE(field->isFocused());
    EXPECT_THAT(ends, ElementsAre("5"));
}

}  // namespace
}  // namespace Tamsel::UI::Testing
