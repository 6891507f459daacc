// Headless text layout: line ends, wrapping at spaces and anywhere between wide characters,
// rich-text tags that take no room, malformed bytes, and a label's count in its element.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIObjects.h"

namespace {

using namespace Tamsel::UI;

TEST(TextLayout, CountsLines) {
    struct Case {
        const char* text;
        float width;
        bool richText;
        int lines;
    };
    // Font size 10: a narrow character is 5 wide, a wide one 10.
    const Case cases[] = {
        {"", 100, true, 0},
        {"one line", 100, true, 1},
        {"a\nb", 100, true, 2},
        {"a\n", 100, true, 2},
        {"aaaa bbbb", 30, true, 2},       // wraps at the space
        {"aaaaaa bb", 30, true, 2},       // the space at the break takes no room
        {"aaaaaaaaaaaa", 30, true, 2},    // no space: broken where it overflows
        {"aaaaaaaaaaaa", 0, true, 1},     // no width: no wrapping
        {"一二三四五六七", 30, true, 3},  // wide: three a line
        {"ab一二三", 30, true, 2},
        {"<b>bold</b> <color=#ff0000>red</color>", 60, true, 1},
        {"<b>bold</b> <color=#ff0000>red</color>", 60, false, 4},
        {"a < b > c", 200, true, 1},    // not a tag, but fits anyway
        {"\xff\xfe\xfd", 10, true, 2},  // malformed bytes: narrow characters
        {"\xe4\xb8", 100, true, 1},     // a cut character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayoutSettings settings;
        settings.fontSize = 10;
        settings.width = c.width;
        settings.richText = c.richText;
        EXPECT_EQ(CountLines(c.text, settings), c.lines);
    }
}

TEST(TextLayout, LabelCountsInItsElementsWidth) {
    Tamsel::Engine::Engine engine;
    auto object = CreateUIObject("Label", nullptr, {{0, 0}, {100, 40}});
    auto label = object->AddComponent<Text>();
    label->fontSize = 20;
    label->text = "short";
    EXPECT_EQ(label->lineCount(), 1);
    label->text = "a text much longer than ten";
    EXPECT_EQ(label->lineCount(), 4);  // "a text", "much", "longer", "than ten"
    label->wordWrap = false;
    EXPECT_EQ(label->lineCount(), 1);
}

}  // namespace
