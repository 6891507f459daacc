// One connection to a SQLite database file, named by a connection string (ConnectionString.h).
//
// A connection is Closed until Open succeeds and after Close. A statement that fails with an
// error that leaves the database unusable through this connection (an I/O error, a damaged
// file, a file that is no database) makes it Broken; it must be closed before it opens again.
// Every change of state is reported to StateChange.
#pragma once

#include <functional>
#include <string>

#include "shell/store/ConnectionState.h"

struct sqlite3;

namespace Tamsel {

class SqliteConnection {
public:
    using StateChangeHandler = std::function<void(ConnectionState from, ConnectionState to)>;

    explicit SqliteConnection(std::string connectionString);
    // Closes the database without reporting a change: nobody is listening any more.
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    const std::string& ConnectionString() const { return connectionString_; }
    ConnectionState State() const { return state_; }

    // Called after each change of state; none: nobody listens.
    StateChangeHandler StateChange;

    // Opens the database file, creating it when it does not exist. Throws SqliteException for
    // a refused connection string, a file SQLite cannot open, or a connection not Closed.
    void Open();
    // Closes the database; a Closed connection stays as it is.
    void Close();

    // For the commands of this connection: the open database (none unless Open or Broken).
    sqlite3* Handle() const { return db_; }
    // A statement of this connection failed with the SQLite result code.
    void NoteFailure(int resultCode);

private:
    void SetState(ConnectionState next);
    void CloseHandle();

    std::string connectionString_;
    ConnectionState state_ = ConnectionState::Closed;
    sqlite3* db_ = nullptr;
};

}  // namespace Tamsel
