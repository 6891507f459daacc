// The side files that give packaged window templates their UI components: a good one adds
// every component with its fields, a bad one adds nothing and says why.
#include <gtest/gtest.h>

#include <string>

#include "platform/catalog/ObjectTemplate.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/windows/WindowUiComponents.h"

namespace {

using namespace Tamsel;
namespace Engine = Tamsel::Engine;

class WindowUiComponentsTest : public ::testing::Test {
protected:
    // Rebuilds the small tree for each test: a window with the children Bar and Ok, and a Label
    // under Ok. Those names are the node paths the side files below use. The ASSERT stops the test
    // if the template does not parse, so no test body runs with a null instance.
    void SetUp() override {
        Catalog::ObjectTemplate shape;
        std::string error;
        ASSERT_TRUE(Catalog::ObjectTemplate::Parse(
            R"({"name": "Window", "children": [{"name": "Bar"}, {"name": "Ok", "children": [{"name": "Label"}]}]})",
            shape, error));
        instance = shape.Instantiate(nullptr);
    }
    // Sums the components of every object the engine visits, not just those of the window root, so
    // a component left on a child such as Bar is counted too.
    int ComponentCount() const {
        int count = 0;
        engine.ForEachObject([&](Engine::GameObject& object) {
            count += static_cast<int>(object.components().size());
            return true;
        });
        return count;
    }
    // Declared before instance, so members are destroyed in the reverse order and the test lets go
    // of its object while the engine still exists.
    Engine::Engine engine;
    std::shared_ptr<Engine::GameObject> instance;
};

// Reads components back from the root and from nodes at one and two levels, so both plain names
// and a slashed path like Ok/Label are covered. The slider's value 4 lies inside the range 0 to 10
// given beside it, so the check does not depend on how a value out of range is treated.
TEST_F(WindowUiComponentsTest, AddsEachNodesComponentsWithTheirFields) {
    std::string error;
    ASSERT_TRUE(WindowUiComponents::AttachFrom(*instance, R"({
        "": [{"type": "UIRect", "fields": {"size": [300, 200], "pivot": [0, 1]}}],
        "Bar": [{"type": "Slider", "fields": {"minimum": 0, "maximum": 10, "value": 4, "interactable": false}}],
        "Ok": [{"type": "Image"}, {"type": "Button", "fields": {"interactable": false}}],
        "Ok/Label": [{"type": "Text", "fields": {"text": "OK", "fontSize": 18, "alignment": "Left",
                                                 "richText": false, "wordWrap": false, "catchesPointer": false}}]
    })",
                                               error))
        << error;
    EXPECT_FALSE(instance->activeSelf());  // all in place before any of them starts
    auto rect = instance->GetComponent<UI::UIRect>();
    EXPECT_EQ(rect->size, glm::vec2(300, 200));
    EXPECT_EQ(rect->pivot, glm::vec2(0, 1));
    auto slider = instance->transform().Find("Bar")->GetComponent<UI::Slider>();
    EXPECT_EQ(slider->maximum, 10);
    EXPECT_EQ(slider->value(), 4);
    EXPECT_FALSE(slider->interactable);
    EXPECT_FALSE(instance->transform().Find("Ok")->GetComponent<UI::Button>()->interactable);
    auto label = instance->transform().Find("Ok/Label")->GetComponent<UI::Text>();
    EXPECT_EQ(label->text, "OK");
    EXPECT_EQ(label->fontSize, 18);
    EXPECT_EQ(label->alignment, UI::TextAlign::Left);
    // One check for three flags: it fails if any of them is still true, but does not tell which.
    EXPECT_FALSE(label->richText || label->wordWrap || label->catchesPointer);
}

// All cases share one instance, so a component left behind by one file would also fail the count
// of the cases after it.
TEST_F(WindowUiComponentsTest, ABadFileAddsNothing) {
    struct Case {
        const char* file;
        const char* error;
    };
    // The rows go from the outside in: the JSON itself, the node path, the component list, the
    // type, then the fields. The error texts are compared whole, so rewording a message means
    // changing its row.
    const Case cases[] = {
        {"not json", "the side file is not valid JSON"},
        {"[]", "the side file is not a JSON object of node paths"},
        {R"({"Nowhere": []})", "node Nowhere is not in the template"},
        {R"({"Bar": {}})", "node Bar: components are not a list"},
        {R"({"Bar": [{"fields": {}}]})", "node Bar: a component has no type"},
        {R"({"Bar": [{"type": "Canvas"}]})", "node Bar: unknown component type Canvas"},
        {R"({"Bar": [{"type": "Image", "fields": []}]})", "node Bar Image: fields are not an object"},
        {R"({"Bar": [{"type": "Slider", "fields": {"value": "half"}}]})",
         "node Bar Slider: field value is not a number"},
        {R"({"Bar": [{"type": "UIRect", "fields": {"size": [1, 2, 3]}}]})",
         "node Bar UIRect: field size is not two numbers"},
        {R"({"Ok": [{"type": "Text", "fields": {"alignment": "Top"}}]})",
         "node Ok Text: field alignment is not Left, Center or Right"},
        {R"({"Ok": [{"type": "Button", "fields": {"onClick": true}}]})",
         "node Ok Button: field onClick is not a field of this component"},
        // A good node before a bad one: still nothing.
        {R"({"Bar": [{"type": "Image"}], "Ok": [{"type": "Button", "fields": {"interactable": 1}}]})",
         "node Ok Button: field interactable is not a flag"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        EXPECT_FALSE(WindowUiComponents::AttachFrom(*instance, c.file, error));
        EXPECT_EQ(error, c.error);
        // In the last row Bar's Image is valid and the error names Ok, so a zero here shows that
        // Bar did not keep its Image.
        EXPECT_EQ(ComponentCount(), 0);
        // A successful attach leaves the window inactive; a failed one must leave it active as it
        // was.
        EXPECT_TRUE(instance->activeSelf());
    }
}

}  // namespace
