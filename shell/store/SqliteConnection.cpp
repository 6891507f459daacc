/*
 * Owns one SQLite handle and keeps it in step with the connection's state. Open and Close move
 * between Closed and Open, and commands report failures through NoteFailure, which can turn Open
 * into Broken. Changes go through SetState, which notifies the listener.
 */
#include "shell/store/SqliteConnection.h"

#include <sqlite3.h>

#include <utility>

#include "shell/store/ConnectionString.h"
#include "shell/store/SqliteException.h"

namespace Tamsel {

const char* ConnectionStateName(ConnectionState state) {
    switch (state) {
        case ConnectionState::Closed: return "Closed";
        case ConnectionState::Open: return "Open";
        case ConnectionState::Connecting: return "Connecting";
        case ConnectionState::Executing: return "Executing";
        case ConnectionState::Fetching: return "Fetching";
        case ConnectionState::Broken: return "Broken";
    }
    return "Unknown";
}

SqliteConnection::SqliteConnection(std::string connectionString) : connectionString_(std::move(connectionString)) {}

SqliteConnection::~SqliteConnection() { CloseHandle(); }

void SqliteConnection::Open() {
    if (state_ != ConnectionState::Closed) {
        throw SqliteException(std::string("the connection is ") + ConnectionStateName(state_) +
                              ", not Closed: close it before opening it again");
    }
    // A refusal here or a failed open below throws before any state changes, so the connection
    // stays Closed and Open may be tried again.
    const ConnectionStringParts parts = ParseConnectionString(connectionString_);
    if (!parts.ok) throw SqliteException(parts.error);
    sqlite3* db = nullptr;
    // No SQLITE_OPEN_URI: the path is a plain file path.
    const int rc = sqlite3_open_v2(parts.path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails, and it must still be closed. The
        // message is copied first because its memory belongs to that handle. The handle is null
        // when SQLite could not allocate it.
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw SqliteException("cannot open database \"" + parts.path + "\": " + message, rc);
    }
    sqlite3_extended_result_codes(db, 1);
    // Set before the state changes, so a listener told of Open can already use Handle().
    db_ = db;
    SetState(ConnectionState::Open);
}

void SqliteConnection::Close() {
    if (state_ == ConnectionState::Closed) return;
    CloseHandle();
    SetState(ConnectionState::Closed);
}

void SqliteConnection::NoteFailure(int resultCode) {
    if (state_ != ConnectionState::Open) return;
    // Extended codes keep the primary code in the low byte: SQLITE_IOERR_READ, 266, masks to 10,
    // SQLITE_IOERR. A Broken connection keeps its handle until Close.
    switch (resultCode & 0xff) {
        case SQLITE_IOERR:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN: SetState(ConnectionState::Broken); break;
        default: break;
    }
}

void SqliteConnection::SetState(ConnectionState next) {
    // The new state is stored first, so a handler that reads State() sees it.
    const ConnectionState previous = std::exchange(state_, next);
    if (previous != next && StateChange) StateChange(previous, next);
}

void SqliteConnection::CloseHandle() {
    // The commands finalise their statements as they finish, so nothing keeps the file open.
    if (db_) sqlite3_close_v2(db_);
    // Cleared so that the destructor does not close the handle again after Close.
    db_ = nullptr;
}

}  // namespace Tamsel
