// The rows of a query: the result of the first statement of the query's SQL that returns
// columns, read in full when the query ran (the statements after it ran too).
//
// A reader is valid until it is disposed: its store object disposes it when the next query
// runs and when the connection is closed. Every use of a disposed reader throws
// SqliteException instead of reading rows that are gone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tamsel {

class SqliteDataReader {
public:
    // One value as SQLite gave it: its storage class and its forms.
    struct Value {
        int type = 5;  // SQLITE_INTEGER 1, SQLITE_FLOAT 2, SQLITE_TEXT 3, SQLITE_BLOB 4, SQLITE_NULL 5
        int64_t integer = 0;
        std::string text;  // SQLite's text form; the bytes of a blob
    };

    SqliteDataReader() = default;
    SqliteDataReader(std::vector<std::string> columns, std::vector<std::vector<Value>> rows);

    bool IsValid() const { return valid_; }
    void Dispose();

    // Whether the result holds at least one row.
    bool HasRows() const;
    // Steps to the next row; false after the last.
    bool Read();
    int FieldCount() const;
    std::string GetName(int ordinal) const;
    // The position of the column of that name (exact, else ignoring ASCII case).
    int GetOrdinal(const std::string& name) const;
    // The value of the current row's column as text: SQLite's text form of a number.
    std::string GetString(int ordinal) const;
    // The value as a 64-bit integer: an integer, or a text that spells one in decimal.
    int64_t GetInt64(int ordinal) const;
    bool IsDBNull(int ordinal) const;

private:
    void RequireValid() const;
    const Value& At(int ordinal) const;

    bool valid_ = true;
    std::vector<std::string> columns_;
    std::vector<std::vector<Value>> rows_;
    int64_t current_ = -1;  // -1: before the first row
};

}  // namespace Tamsel
