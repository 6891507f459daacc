/*
 * Drives one store object from on-screen buttons. Start creates the store, and until then Press
 * returns false and does nothing. OnGUI hands the label of a clicked button to Press, which finds
 * the action under that same text, so the labels in Buttons and the keys in Press must stay
 * identical. A search leaves its result in foundName_ and foundEmail_, from which Labels builds
 * the text drawn at the end of the pass.
 */
#include "shell/store/SqliteDBTest.h"

#include <functional>
#include <map>

#include "platform/engine/Console.h"

namespace Tamsel {
namespace {

using Engine::Console;
constexpr const char* kTable = "mytable";

}  // namespace

const std::vector<std::string>& SqliteDBTest::Buttons() {
    static const std::vector<std::string> buttons = {"create table", "print table",     "clean table",   "delete table",
                                                     "insert data",  "search database", "close database"};
    return buttons;
}

void SqliteDBTest::Start() {
    db_ = std::make_unique<SqliteDBHelper>(SqliteDBHelper::DBPathHeader + persistentDataPath + "/sqlite.db");
    Console::Log("SqliteDBHelper");
}

bool SqliteDBTest::Press(const std::string& button) {
    if (!db_) return false;
    SqliteDBHelper& db = *db_;
    // The map is rebuilt on each call because its lambdas capture the local `db` by reference;
    // they must not be kept after Press returns.
    const std::map<std::string, std::function<void()>> actions = {
        {"create table",
         [&] {
             db.CreateTable(kTable, {"id", "name", "email"}, {"INTEGER", "TEXT", "TEXT"});
             Console::Log("create table ok");
         }},
        {"print table",
         [&] {
             auto rows = db.ReadFullTable(kTable);
             while (rows && rows->Read()) {
                 Console::Log("id = " + rows->GetString(rows->GetOrdinal("id")) +
                              ",name = " + rows->GetString(rows->GetOrdinal("name")) +
                              ",email = " + rows->GetString(rows->GetOrdinal("email")));
             }
         }},
        {"clean table",
         [&] {
             db.DeleteContents(kTable);
             Console::Log("clean table ok");
         }},
        {"delete table",
         [&] {
             db.DeleteTable(kTable);
             Console::Log("delete table ok");
         }},
        {"insert data",
         [&] {
             const std::string n = std::to_string(++insertCount_);
             db.InsertInto(kTable, {n, "tester" + n, "tester" + n + "@example.com"});
             Console::Log("insert table ok");
         }},
        {"search database",
         [&] {
             auto rows = db.SelectWhere(kTable, {"name", "email"}, {"id"}, {"="}, {"2"});
             while (rows && rows->Read()) {
                 // Positions 0 and 1 follow the column list given to SelectWhere. With several
                 // matching rows the last one read stays.
                 foundName_ = rows->GetString(0);
                 foundEmail_ = rows->GetString(1);
             }
         }},
        {"close database",
         [&] {
             db.CloseSqlConnection();
             Console::Log("close table ok");
         }},
    };
    const auto action = actions.find(button);
    if (action == actions.end()) return false;
    action->second();
    return true;
}

Gui::Rect SqliteDBTest::ButtonRect(int index) {
    // Buttons are 40 high at a step of 50, leaving gaps of 10: index 2 spans y 110 to 150.
    return {220.0f, 10.0f + 50.0f * static_cast<float>(index), 160.0f, 40.0f};
}

void SqliteDBTest::OnGUI() {
    const auto& buttons = Buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (Gui::GUI::Button(ButtonRect(static_cast<int>(i)), buttons[i])) Press(buttons[i]);
    }
    for (const auto& label : Labels()) Gui::GUI::Label({label.x, label.y, label.width, label.height}, label.text);
}

std::vector<SqliteDBTest::Label> SqliteDBTest::Labels() const {
    // foundName_ decides for both labels; foundEmail_ has no meaning without it.
    if (!foundName_) return {};
    return {{"name=" + *foundName_, 100, 100, 100, 100}, {"email=" + foundEmail_, 100, 200, 100, 100}};
}

}  // namespace Tamsel
