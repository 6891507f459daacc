// One query on a connection: SQL text and the values bound to its "?" parameters.
//
// ExecuteReader runs every statement of the text in order, each prepared only once the one
// before it has run (so a statement may use a table made just before it). The values go to
// the parameters in order across the statements. The reader holds the result of the first
// statement that returns columns; the rows of later ones are stepped through and dropped.
// A statement that fails stops the run with SqliteException; the statements before it stay
// done.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/store/SqliteConnection.h"
#include "shell/store/SqliteDataReader.h"

namespace Tamsel {

class SqliteCommand {
public:
    SqliteCommand(std::shared_ptr<SqliteConnection> connection, std::string commandText,
                  std::vector<std::string> parameters = {});

    const std::string& CommandText() const { return commandText_; }
    const std::vector<std::string>& Parameters() const { return parameters_; }

    // Runs the text on the open connection (see above). Throws SqliteException when the
    // connection is not open or SQLite refuses a statement.
    std::shared_ptr<SqliteDataReader> ExecuteReader();
    bool IsDisposed() const { return disposed_; }
    void Dispose() { disposed_ = true; }

private:
    std::shared_ptr<SqliteConnection> connection_;
    std::string commandText_;
    std::vector<std::string> parameters_;
    bool disposed_ = false;
};

}  // namespace Tamsel
