/*
 * Runs a text of one or more SQL statements and copies the first result set into memory.
 * ExecuteReader prepares, binds, steps and finalises one statement at a time, moving through the
 * text by the tail SQLite reports and through the values by nextParameter. SQLite failures are
 * also passed to the connection, which may turn Broken. The reader is built from copied rows, so
 * it needs no live statement.
 */
#include "shell/store/SqliteCommand.h"

#include <sqlite3.h>

#include <utility>

#include "shell/store/SqliteException.h"

namespace Tamsel {
namespace {

// Finalises its statement however the run ends.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    // Finalising a null handle does nothing, so a failed prepare or an empty statement needs no
    // special case.
    ~Statement() { sqlite3_finalize(handle); }
};

SqliteDataReader::Value ReadValue(sqlite3_stmt* statement, int column) {
    SqliteDataReader::Value value;
    // The type is read before any text conversion, because SQLite leaves it undefined afterwards.
    value.type = sqlite3_column_type(statement, column);
    if (value.type == SQLITE_NULL) return value;
    if (value.type == SQLITE_INTEGER) value.integer = sqlite3_column_int64(statement, column);
    if (value.type == SQLITE_BLOB) {
        const void* bytes = sqlite3_column_blob(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        if (bytes && size > 0) value.text.assign(static_cast<const char*>(bytes), static_cast<size_t>(size));
        // Blobs are copied byte for byte, embedded NULs included, and skip the text conversion
        // below.
        return value;
    }
    // Integers and floats are converted to text too, so 42 yields integer 42 and text "42". The
    // text must be asked for before the byte count, which then gives the converted length.
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    if (text && size > 0) value.text.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
    return value;
}

bool OnlySpaceLeft(const char* rest, const char* end) {
    for (; rest < end; ++rest) {
        if (*rest != ' ' && *rest != '\t' && *rest != '\n' && *rest != '\r') return false;
    }
    return true;
}

}  // namespace

SqliteCommand::SqliteCommand(std::shared_ptr<SqliteConnection> connection, std::string commandText,
                             std::vector<std::string> parameters)
    : connection_(std::move(connection)), commandText_(std::move(commandText)), parameters_(std::move(parameters)) {}

std::shared_ptr<SqliteDataReader> SqliteCommand::ExecuteReader() {
    if (disposed_) throw SqliteException("the command has been disposed");
    if (!connection_ || connection_->State() != ConnectionState::Open || !connection_->Handle()) {
        throw SqliteException("the connection is not open");
    }
    sqlite3* db = connection_->Handle();
    // The exception is built before unwinding finalises the statement, so the error message is
    // read while it still describes this failure.
    auto fail = [&](int rc) -> SqliteException {
        connection_->NoteFailure(rc);
        return SqliteException(sqlite3_errmsg(db), rc);
    };

    bool haveResult = false;
    std::vector<std::string> columns;
    std::vector<std::vector<SqliteDataReader::Value>> rows;
    size_t nextParameter = 0;
    const char* rest = commandText_.data();
    const char* end = commandText_.data() + commandText_.size();
    while (rest < end) {
        Statement statement;
        const char* tail = nullptr;
        const int prepared = sqlite3_prepare_v2(db, rest, static_cast<int>(end - rest), &statement.handle, &tail);
        if (prepared != SQLITE_OK) throw fail(prepared);
        // Moving on before the null check lets the loop get past white space and comments.
        rest = tail;
        if (!statement.handle) continue;  // only white space or a comment

        const int count = sqlite3_bind_parameter_count(statement.handle);
        // nextParameter never exceeds the number of values, so the subtraction cannot wrap. With
        // three values, a first statement taking two leaves one for the next.
        if (static_cast<size_t>(count) > parameters_.size() - nextParameter) {
            throw SqliteException("the statement has more parameters than values are given");
        }
        // Surplus values are found here before the last statement runs, so that statement changes
        // nothing.
        if (OnlySpaceLeft(rest, end) && nextParameter + static_cast<size_t>(count) != parameters_.size()) {
            throw SqliteException("more values are given than the statements have parameters");
        }
        for (int i = 1; i <= count; ++i) {
            const std::string& value = parameters_[nextParameter++];
            // SQLITE_STATIC makes SQLite use the bytes without copying them; parameters_ stays
            // unchanged until the statement is finalised. Values are bound as text, so storing "7"
            // in an INTEGER column relies on SQLite's column affinity to make it a number.
            sqlite3_bind_text64(statement.handle, i, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
        }

        const int columnCount = sqlite3_column_count(statement.handle);
        // A query with columns but no rows still counts as the result, so a later one does not
        // replace it.
        const bool keep = columnCount > 0 && !haveResult;
        if (keep) {
            haveResult = true;
            for (int c = 0; c < columnCount; ++c) {
                const char* name = sqlite3_column_name(statement.handle, c);
                columns.emplace_back(name ? name : "");
            }
        }
        for (;;) {
            const int stepped = sqlite3_step(statement.handle);
            if (stepped == SQLITE_DONE) break;
            if (stepped != SQLITE_ROW) throw fail(stepped);
            // Unkept rows are still stepped to the end so that the statement completes.
            if (!keep) continue;
            std::vector<SqliteDataReader::Value> row;
            row.reserve(static_cast<size_t>(columnCount));
            for (int c = 0; c < columnCount; ++c) row.push_back(ReadValue(statement.handle, c));
            rows.push_back(std::move(row));
        }
    }
    // Covers what the check in the loop cannot see: a text without statements, or a comment after
    // the last one.
    if (nextParameter != parameters_.size()) {
        throw SqliteException("more values are given than the statements have parameters");
    }
    return std::make_shared<SqliteDataReader>(std::move(columns), std::move(rows));
}

}  // namespace Tamsel
