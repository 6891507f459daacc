// A debug component for trying the store by hand: on its first run it opens "sqlite.db" in
// the app's persistent data folder, and its on-screen buttons create, fill, print, search,
// clean and drop the table `mytable` (id INTEGER, name TEXT, email TEXT) and close the store.
//
// The GUI pass draws the buttons (ButtonRect: a column right of the search labels) and, after
// a search that found a name, its two labels; a clicked button runs Press. Buttons() and
// Labels() describe the same controls, in drawing order.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/imgui/GUI.h"
#include "platform/imgui/GuiBehaviour.h"
#include "shell/store/SqliteDBHelper.h"

namespace Tamsel {

class SqliteDBTest : public Gui::GuiBehaviour {
public:
    // The folder the store file goes into; the host sets it ("." until then).
    static inline std::string persistentDataPath = ".";

    struct Label {
        std::string text;
        float x = 0, y = 0, width = 0, height = 0;
    };

    // The button labels: "create table", "print table", "clean table", "delete table",
    // "insert data", "search database", "close database".
    static const std::vector<std::string>& Buttons();
    // Runs the action of the button with that label; false when there is none. SQL errors
    // (printing a table that does not exist) are thrown to the caller.
    bool Press(const std::string& button);
    // The two search labels, while the last search found a name.
    std::vector<Label> Labels() const;
    // Button i: x 220, y 10 + 50 i (GUI pixels from the top-left), 160 x 40.
    static Gui::Rect ButtonRect(int index);

    // The buttons, then the labels; an SQL error of a pressed button leaves the pass as an
    // exception of this component.
    void OnGUI() override;

    SqliteDBHelper* store() const { return db_.get(); }

protected:
    void Start() override;

private:
    std::unique_ptr<SqliteDBHelper> db_;
    int insertCount_ = 0;
    std::optional<std::string> foundName_;  // none until a search found a row
    std::string foundEmail_;
};

}  // namespace Tamsel
