/*
 * Builds SQL for common table operations and runs it on one connection, opened on demand. The
 * query methods check their lists, assemble the text in sb and hand it to Execute, which makes
 * sure the connection is open, retires the previous command and reader, and runs the new command.
 * Values are bound to "?" parameters, while table names, column names, column types and operators
 * enter the text as given, because SQL cannot bind those. OpenDB logs its failures, but errors
 * from list checks and statements reach the caller as SqliteException.
 */
#include "shell/store/SqliteDBHelper.h"

#include <utility>

#include "core/log/UnityLogHelper.h"
#include "platform/engine/Console.h"

namespace Tamsel {
namespace {

using Common::UnityLogHelper;
using Engine::Console;

void RequireEntries(const SqliteDBHelper::Texts& list, const char* name) {
    // An empty list would leave malformed SQL such as "VALUES ()".
    if (list.empty()) throw SqliteException(std::string(name) + ".Length == 0");
}

// The columns taken by a value list: one per value; more columns than values are ignored.
void RequireColumnsForValues(const SqliteDBHelper::Texts& cols, const SqliteDBHelper::Texts& values) {
    RequireEntries(values, "values");
    // The builders index cols by the position of each value, so a shorter column list would be
    // read past its end.
    if (cols.size() < values.size()) throw SqliteException("columns.Length < values.Length");
}

}  // namespace

SqliteDBHelper::SqliteDBHelper() = default;

SqliteDBHelper::SqliteDBHelper(const std::string& connectionString) { OpenDB(connectionString); }

SqliteDBHelper::~SqliteDBHelper() {
    DisposeCurrent();
    Unsubscribe();
}

void SqliteDBHelper::OpenDB(const std::string& connectionString) {
    Console::Log("Prepare to connect db: " + connectionString);
    try {
        // Kept even when opening fails, so that MakeConnectionOpen can use it later.
        dbConnectionString_ = connectionString;
        Unsubscribe();  // the caller's old connection, if any, reports no more
        dbConnection_ = std::make_shared<SqliteConnection>(connectionString);
        // Subscribed before Open so that the change from Closed to Open is logged.
        Subscribe();
        dbConnection_->Open();
        Console::Log("Connected to db");
    } catch (const std::exception& error) {
        // A failure ends here: the caller gets no exception and has to ask IsConnectionOpen. The
        // connection object stays in place, Closed.
        UnityLogHelper::Error("数据初始化异常，" + connectionString + ", Exception: " + error.what());
    }
}

void SqliteDBHelper::Subscribe() {
    if (!dbConnection_) return;
    const std::string connectionString = dbConnection_->ConnectionString();
    // The handler captures its own copy of the string, so it depends on neither this helper nor
    // the connection object.
    dbConnection_->StateChange = [connectionString](ConnectionState from, ConnectionState to) {
        UnityLogHelper::Info("数据库 " + connectionString + "，连接状态变动 " + ConnectionStateName(from) + " -> " +
                             ConnectionStateName(to));
    };
}

void SqliteDBHelper::Unsubscribe() {
    if (dbConnection_) dbConnection_->StateChange = nullptr;
}

ConnectionState SqliteDBHelper::connectionState() const {
    if (!dbConnection_) {
        // Asking for the state without a connection is logged as an error, whereas
        // IsConnectionOpen answers false quietly because it also serves as a routine test before
        // queries.
        UnityLogHelper::Error("dbConnection is null! connectionStr: " + dbConnectionString_);
        return ConnectionState::Closed;
    }
    return dbConnection_->State();
}

bool SqliteDBHelper::IsConnectionOpen() const {
    if (!dbConnection_) return false;
    const ConnectionState state = dbConnection_->State();
    return state != ConnectionState::Closed && state != ConnectionState::Broken;
}

// Returns false only when there is neither a connection nor a stored string, or when OpenDB has
// logged a failure. Reopening an existing connection lets the exception from Open through to the
// caller.
bool SqliteDBHelper::MakeConnectionOpen() {
    if (IsConnectionOpen()) return true;
    if (dbConnection_) {
        // Open accepts only a Closed connection, so a Broken one is closed first.
        if (dbConnection_->State() == ConnectionState::Broken) dbConnection_->Close();
        dbConnection_->Open();
    } else if (!dbConnectionString_.empty()) {
        // After CloseSqlConnection the string is still known, so the next query connects again by
        // itself.
        OpenDB(dbConnectionString_);
    }
    return IsConnectionOpen();
}

void SqliteDBHelper::DisposeCurrent() {
    // Disposed as well as released, because callers may still share the reader.
    if (dbCommand_) dbCommand_->Dispose();
    if (reader_) reader_->Dispose();
    dbCommand_.reset();
    reader_.reset();
}

// No values are passed, so a text that contains a "?" parameter is refused by the command.
SqliteDBHelper::Reader SqliteDBHelper::ExecuteQuery(const std::string& sqlQuery) { return Execute(sqlQuery, {}); }

SqliteDBHelper::Reader SqliteDBHelper::Execute(const std::string& sql, Texts values) {
    // A null reader means that no connection could be made; a failing statement throws instead.
    if (!MakeConnectionOpen()) return nullptr;
    // A reader returned earlier is disposed here, so callers must finish with it before the next
    // query.
    DisposeCurrent();
    dbCommand_ = std::make_shared<SqliteCommand>(dbConnection_, sql, std::move(values));
    // When this throws, reader_ stays empty and the failed command is kept until the next
    // DisposeCurrent.
    reader_ = dbCommand_->ExecuteReader();
    return reader_;
}

void SqliteDBHelper::CloseSqlConnection() {
    DisposeCurrent();
    if (dbConnection_) {
        // Closed while the listener is still attached, so the change to Closed is logged.
        dbConnection_->Close();
        Unsubscribe();
        dbConnection_.reset();
    }
    Console::Log("Disconnected from db.");
}

SqliteDBHelper::Reader SqliteDBHelper::ReadFullTable(const std::string& tableName) {
    return Execute("SELECT * FROM " + tableName, {});
}

SqliteDBHelper::Reader SqliteDBHelper::DeleteTable(const std::string& tableName) {
    // There is no IF EXISTS, so dropping a missing table throws.
    return Execute("DROP TABLE " + tableName, {});
}

SqliteDBHelper::Reader SqliteDBHelper::DeleteContents(const std::string& tableName) {
    // Removes every row but keeps the table itself.
    return Execute("DELETE FROM " + tableName, {});
}

SqliteDBHelper::Reader SqliteDBHelper::CreateTable(const std::string& name, const Texts& col, const Texts& colType) {
    if (col.size() != colType.size()) throw SqliteException("columns.Length != colType.Length");
    RequireEntries(col, "columns");
    sb = "CREATE TABLE IF NOT EXISTS " + name + " (";
    // Columns id and name with types INTEGER and TEXT give "(id INTEGER, name TEXT)". A table that
    // already exists is left as it is, even if its columns differ.
    for (size_t i = 0; i < col.size(); ++i) sb += (i ? ", " : "") + col[i] + " " + colType[i];
    sb += ")";
    Console::Log(sb);
    return Execute(sb, {});
}

SqliteDBHelper::Reader SqliteDBHelper::InsertInto(const std::string& tableName, const Texts& values) {
    RequireEntries(values, "values");
    sb = "INSERT INTO " + tableName + " VALUES (";
    // Two values give "VALUES (?, ?)". No columns are named, so SQLite requires one value for each
    // column of the table, in table order.
    for (size_t i = 0; i < values.size(); ++i) sb += i ? ", ?" : "?";
    sb += ")";
    return Execute(sb, values);
}

SqliteDBHelper::Reader SqliteDBHelper::InsertIntoSpecific(const std::string& tableName, const Texts& cols,
                                                          const Texts& values) {
    // Each value belongs to the column at the same position, so unlike in UpdateInto extra columns
    // are refused.
    if (cols.size() != values.size()) throw SqliteException("columns.Length != values.Length");
    RequireEntries(values, "values");
    sb = "INSERT INTO " + tableName + " (";
    for (size_t i = 0; i < cols.size(); ++i) sb += (i ? ", " : "") + cols[i];
    sb += ") VALUES (";
    for (size_t i = 0; i < values.size(); ++i) sb += i ? ", ?" : "?";
    sb += ")";
    return Execute(sb, values);
}

SqliteDBHelper::Reader SqliteDBHelper::UpdateInto(const std::string& tableName, const Texts& cols,
                                                  const Texts& colsvalues, const std::string& selectkey,
                                                  const std::string& selectvalue) {
    RequireColumnsForValues(cols, colsvalues);
    sb = "UPDATE " + tableName + " SET ";
    // Columns name and age with selectkey id give "SET name = ?, age = ? WHERE id = ?".
    for (size_t i = 0; i < colsvalues.size(); ++i) sb += (i ? ", " : "") + cols[i] + " = ?";
    sb += " WHERE " + selectkey + " = ?";
    Texts values = colsvalues;
    // Values are bound in the order of the "?" marks, and the WHERE mark comes last, so
    // selectvalue must too.
    values.push_back(selectvalue);
    return Execute(sb, std::move(values));
}

SqliteDBHelper::Reader SqliteDBHelper::DeleteWhere(const std::string& tableName, const Texts& cols,
                                                   const Texts& colsvalues, const char* joiner) {
    // Also keeps the DELETE from ending in a bare WHERE when no values are given.
    RequireColumnsForValues(cols, colsvalues);
    sb = "DELETE FROM " + tableName + " WHERE ";
    // The joiner brings its own spaces: columns a and b with " OR " give "a = ? OR b = ?".
    for (size_t i = 0; i < colsvalues.size(); ++i) sb += (i ? joiner : "") + cols[i] + " = ?";
    Console::Log(sb);
    return Execute(sb, colsvalues);
}

SqliteDBHelper::Reader SqliteDBHelper::DeleteOR(const std::string& tableName, const Texts& cols,
                                                const Texts& colsvalues) {
    // A row is deleted when at least one column matches its value.
    return DeleteWhere(tableName, cols, colsvalues, " OR ");
}

SqliteDBHelper::Reader SqliteDBHelper::DeleteAND(const std::string& tableName, const Texts& cols,
                                                 const Texts& colsvalues) {
    // A row is deleted only when all the compared columns match.
    return DeleteWhere(tableName, cols, colsvalues, " AND ");
}

SqliteDBHelper::Reader SqliteDBHelper::SelectWhere(const std::string& tableName, const Texts& items, const Texts& col,
                                                   const Texts& operation, const Texts& values) {
    // The three lists are read in parallel, one condition per position; items is independent of
    // them and may have another length.
    if (col.size() != operation.size() || operation.size() != values.size()) {
        throw SqliteException("col.Length != operation.Length != values.Length");
    }
    RequireEntries(items, "items");
    RequireEntries(col, "col");
    sb = "SELECT ";
    for (size_t i = 0; i < items.size(); ++i) sb += (i ? ", " : "") + items[i];
    sb += " FROM " + tableName + " WHERE ";
    // Columns id and age with operators "=" and ">" give "id = ? AND age > ?". Each operator must
    // be one that takes a single value on its right.
    for (size_t i = 0; i < col.size(); ++i) sb += (i ? " AND " : "") + col[i] + " " + operation[i] + " ?";
    return Execute(sb, values);
}

}  // namespace Tamsel
