// SqliteDBTest, the store's debug component, on a real file in the persistent data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/imgui/GUI.h"
#include "shell/store/SqliteDBTest.h"
#include "tests/imgui/GuiPointer.h"
#include "tests/store/StoreFixture.h"

namespace {

using Tamsel::SqliteDBTest;
using Tamsel::SqliteException;
namespace Engine = Tamsel::Engine;

class DebugComponentTest : public Tamsel::Testing::StoreFixture {
protected:
    // The path is set after the base SetUp, which works out root_, and before a test steps the
    // engine, since the component opens its sqlite.db under this path on its first run.
    void SetUp() override {
        StoreFixture::SetUp();
        SqliteDBTest::persistentDataPath = root_.string();
    }
    void TearDown() override {
        // The path is static and outlives the fixture, so it is put back before the scratch folder
        // is removed.
        SqliteDBTest::persistentDataPath = ".";
        StoreFixture::TearDown();
    }
    Engine::Engine engine;
};

TEST_F(DebugComponentTest, ButtonsDriveTheTestTable) {
    auto test = Engine::GameObject::Create("SqliteDBTest")->AddComponent<SqliteDBTest>();
    // Press answers false while the store does not exist yet; the first engine step creates it.
    EXPECT_FALSE(test->Press("create table"));  // nothing before its first run
    engine.Step(1.0f / 30);
    ASSERT_NE(test->store(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(path("sqlite.db")));
    EXPECT_TRUE(Has(console_, "log: SqliteDBHelper\n")) << console_;
    EXPECT_EQ(SqliteDBTest::Buttons(),
              (std::vector<std::string>{"create table", "print table", "clean table", "delete table", "insert data",
                                        "search database", "close database"}));

    // Called directly, Press lets the store's exception through to the caller. In a GUI pass the
    // same error ends up as a console line instead.
    EXPECT_THROW(test->Press("print table"), SqliteException);  // no table yet
    ClearLogs();
    // Each insert adds the next numbered tester, so three presses give ids 1 to 3 for the print at
    // the end.
    for (const char* button : {"create table", "insert data", "insert data", "insert data", "print table"}) {
        EXPECT_TRUE(test->Press(button)) << button;
    }
    EXPECT_TRUE(Has(console_, "log: create table ok\n")) << console_;
    EXPECT_TRUE(Has(console_, "log: insert table ok\n")) << console_;
    // Searched as one joined string, so the three rows must be printed in this order with no other
    // line between them.
    EXPECT_TRUE(Has(console_,
                    "log: id = 1,name = tester1,email = tester1@example.com\n"
                    "log: id = 2,name = tester2,email = tester2@example.com\n"
                    "log: id = 3,name = tester3,email = tester3@example.com\n"))
        << console_;

    EXPECT_TRUE(test->Labels().empty());
    // The search shows the tester2 row, so at least two inserts must come before it.
    EXPECT_TRUE(test->Press("search database"));
    const auto labels = test->Labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "name=tester2");
    EXPECT_EQ(labels[1].text, "email=tester2@example.com");
    EXPECT_EQ(labels[0].y, 100);
    EXPECT_EQ(labels[1].y, 200);
    EXPECT_EQ(labels[1].width, 100);

    ClearLogs();
    // The order matters: deleting after the close shows that the component can still run a
    // statement once its connection has been closed.
    for (const char* button : {"clean table", "close database", "delete table"}) EXPECT_TRUE(test->Press(button));
    EXPECT_TRUE(Has(console_, "log: clean table ok\n")) << console_;
    EXPECT_TRUE(Has(console_, "log: Disconnected from db.\nlog: close table ok\n")) << console_;
    EXPECT_TRUE(Has(console_, "log: delete table ok\n")) << console_;  // after the close: reopened
    // The store exists by now, so false here means the name is unknown, not that the component has
    // yet to run.
    EXPECT_FALSE(test->Press("no such button"));
}

// The same table through the GUI: a click on a button runs it; the labels follow a search.
TEST_F(DebugComponentTest, TheGuiPassDrawsTheButtonsAndAClickPressesOne) {
    Tamsel::Testing::GuiPointer pointer(engine);
    auto test = Engine::GameObject::Create("SqliteDBTest")->AddComponent<SqliteDBTest>();
    pointer.Frame();
    // Held by reference, so the checks further down see the controls of later passes without
    // fetching the list again.
    const auto& controls = Tamsel::Gui::GUI::controls();
    // An assertion that stops the test, because the loop indexes Buttons() by the position of each
    // control. No labels are drawn before a search.
    ASSERT_EQ(controls.size(), SqliteDBTest::Buttons().size());
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i].text, SqliteDBTest::Buttons()[i]);
        EXPECT_EQ(controls[i].rect, SqliteDBTest::ButtonRect(static_cast<int>(i)));
    }
    // Finds the button's index by name and clicks 5 units inside the top left corner of its
    // rectangle. The name must be one of Buttons(), or the index would lie past the last button.
    const auto click = [&](const std::string& button) {
        const auto at = std::find(SqliteDBTest::Buttons().begin(), SqliteDBTest::Buttons().end(), button);
        const auto rect = SqliteDBTest::ButtonRect(static_cast<int>(at - SqliteDBTest::Buttons().begin()));
        pointer.Click({rect.x + 5, rect.y + 5});
    };
    ClearLogs();
    for (const char* button : {"create table", "insert data", "insert data", "search database"}) click(button);
    EXPECT_TRUE(Has(console_, "log: create table ok\nlog: insert table ok\nlog: insert table ok\n")) << console_;
    pointer.Frame();
    // One more pass has drawn the search result: the 7 buttons followed by 2 labels, so the labels
    // are the last two controls.
    ASSERT_EQ(controls.size(), SqliteDBTest::Buttons().size() + 2);
    EXPECT_EQ(controls[controls.size() - 2].text, "name=tester2");
    EXPECT_EQ(controls.back().text, "email=tester2@example.com");
    EXPECT_EQ(controls.back().rect, (Tamsel::Gui::Rect{100, 200, 100, 100}));
    click("delete table");
    // Cleared after the delete, so the lines checked below come from the print click alone.
    ClearLogs();
    click("print table");  // no table: the error leaves the pass as the component's exception
    EXPECT_FALSE(Has(console_, "log: id = ")) << console_;
    EXPECT_TRUE(Has(console_, "exception: ")) << console_;
    // The pass must be closed even though a handler threw in the middle of it.
    EXPECT_FALSE(Tamsel::Gui::GUI::inPass());
}

}  // namespace
