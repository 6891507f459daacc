// The scripts' local SQLite store. A store object keeps one connection, opens it again on
// demand while it has a connection string, and logs every change of the connection's state.
//
//   SqliteDBHelper db(SqliteDBHelper::DBPathHeader + folder + "/app.db");
//   auto rows = db.ExecuteQuery("SELECT name FROM friends");
//   while (rows && rows->Read()) Use(rows->GetString(0));
//
// ExecuteQuery runs the scripts' own SQL as written. The statement builders write only the
// table names, column names, column types and comparison operators their callers give into
// the statement text; every value is a bound parameter.
//
// A store object has at most one live reader: the reader of one query is valid until the
// next query or builder on the same object, or until CloseSqlConnection.
//
// Failures: a connection that cannot open on a query, a statement SQLite refuses and a
// builder's lists that do not fit throw SqliteException to the caller; OpenDB logs its own.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/store/ConnectionState.h"
#include "shell/store/SqliteCommand.h"
#include "shell/store/SqliteConnection.h"
#include "shell/store/SqliteDataReader.h"
#include "shell/store/SqliteException.h"

namespace Tamsel {

class SqliteDBHelper {
public:
    using Reader = std::shared_ptr<SqliteDataReader>;
    using Texts = std::vector<std::string>;

    static inline const std::string DBPathHeader = "URI=file:";

    SqliteDBHelper();
    explicit SqliteDBHelper(const std::string& connectionString);
    ~SqliteDBHelper();
    SqliteDBHelper(const SqliteDBHelper&) = delete;
    SqliteDBHelper& operator=(const SqliteDBHelper&) = delete;

    // Makes and opens a new connection; an error is logged and the closed connection kept.
    void OpenDB(const std::string& connectionString);
    // The connection's state; Closed, with an error line, when there is no connection.
    ConnectionState connectionState() const;
    // Whether there is a connection that is neither Closed nor Broken.
    bool IsConnectionOpen() const;
    // Opens the connection when it is not open (a Broken one is closed first; without one,
    // OpenDB on the kept string). Returns IsConnectionOpen(). Throws the error of opening an
    // existing connection.
    bool MakeConnectionOpen();
    // Runs the SQL text; none when the connection cannot be opened.
    Reader ExecuteQuery(const std::string& sqlQuery);
    // Ends the current command and reader and closes the connection; the string is kept.
    void CloseSqlConnection();

    const std::string& dbConnectionString() const { return dbConnectionString_; }
    const std::shared_ptr<SqliteConnection>& dbConnection() const { return dbConnection_; }
    const std::shared_ptr<SqliteCommand>& dbCommand() const { return dbCommand_; }
    const Reader& reader() const { return reader_; }

    // --- statement builders
    Reader ReadFullTable(const std::string& tableName);
    Reader DeleteTable(const std::string& tableName);
    Reader DeleteContents(const std::string& tableName);
    // Unless a table of that name exists; logs the statement text to the console.
    Reader CreateTable(const std::string& name, const Texts& col, const Texts& colType);
    Reader InsertInto(const std::string& tableName, const Texts& values);
    Reader InsertIntoSpecific(const std::string& tableName, const Texts& cols, const Texts& values);
    Reader UpdateInto(const std::string& tableName, const Texts& cols, const Texts& colsvalues,
                      const std::string& selectkey, const std::string& selectvalue);
    // Logs the statement text to the console.
    Reader DeleteOR(const std::string& tableName, const Texts& cols, const Texts& colsvalues);
    // Logs the statement text to the console.
    Reader DeleteAND(const std::string& tableName, const Texts& cols, const Texts& colsvalues);
    Reader SelectWhere(const std::string& tableName, const Texts& items, const Texts& col, const Texts& operation,
                       const Texts& values);

private:
    Reader Execute(const std::string& sql, Texts values);
    void DisposeCurrent();
    void Subscribe();
    void Unsubscribe();
    // DELETE FROM the table WHERE each column equals its value, joined by `joiner`.
    Reader DeleteWhere(const std::string& tableName, const Texts& cols, const Texts& colsvalues, const char* joiner);

    std::string dbConnectionString_;
    std::shared_ptr<SqliteConnection> dbConnection_;
    std::shared_ptr<SqliteCommand> dbCommand_;
    Reader reader_;
    std::string sb;  // the statement text the builders write
};

}  // namespace Tamsel
