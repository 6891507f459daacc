// A debug component for trying the store by hand: on its first run it opens "sqlite.db" in
// the app's persistent data folder, and its on-screen buttons create, fill, print, search,
// clean and drop the table `mytable` (id INTEGER, name TEXT, email TEXT) and close the store.
//
// The buttons and labels are described by Buttons() and Labels(), in drawing order; whoever
// draws the component's on-screen controls draws them and calls Press for a pressed button.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "shell/store/SqliteDBHelper.h"

namespace Tamsel {

class SqliteDBTest : public Engine::Component {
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
