/*
 * Serves query rows from memory through a forward cursor. Read moves current_, and the value
 * getters go through At, which checks validity, cursor and column before handing out a value.
 * Dispose drops the data for good, after which those checks throw instead of touching cleared
 * vectors.
 */
#include "shell/store/SqliteDataReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "shell/store/SqliteException.h"

namespace Tamsel {
namespace {

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    // The parameters are unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char holding a non-ASCII byte could give.
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

constexpr int kInteger = 1;
constexpr int kText = 3;
constexpr int kNull = 5;

}  // namespace

SqliteDataReader::SqliteDataReader(std::vector<std::string> columns, std::vector<std::vector<Value>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

void SqliteDataReader::Dispose() {
    valid_ = false;
    columns_.clear();
    rows_.clear();
    current_ = -1;
}

void SqliteDataReader::RequireValid() const {
    if (!valid_)
        throw SqliteException("the reader is closed: a later query or the closing of its connection replaced it");
}

bool SqliteDataReader::HasRows() const {
    RequireValid();
    return !rows_.empty();
}

bool SqliteDataReader::Read() {
    RequireValid();
    // The size is cast to signed so that the starting -1 compares correctly. With two rows
    // current_ goes -1, 0, 1, then 2, where it stays: further calls keep returning false and At
    // finds no row.
    if (current_ + 1 >= static_cast<int64_t>(rows_.size())) {
        current_ = static_cast<int64_t>(rows_.size());
        return false;
    }
    ++current_;
    return true;
}

int SqliteDataReader::FieldCount() const {
    RequireValid();
    return static_cast<int>(columns_.size());
}

std::string SqliteDataReader::GetName(int ordinal) const {
    RequireValid();
    if (ordinal < 0 || ordinal >= static_cast<int>(columns_.size())) {
        throw SqliteException("no column at position " + std::to_string(ordinal));
    }
    return columns_[static_cast<size_t>(ordinal)];
}

int SqliteDataReader::GetOrdinal(const std::string& name) const {
    RequireValid();
    // Exact names are tried over all columns first. With columns "ID" and "id", asking for "id"
    // gives 1, where a single case-blind pass would give 0.
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i] == name) return static_cast<int>(i);
    }
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (EqualsIgnoringCase(columns_[i], name)) return static_cast<int>(i);
    }
    throw SqliteException("no column named \"" + name + "\"");
}

const SqliteDataReader::Value& SqliteDataReader::At(int ordinal) const {
    RequireValid();
    // Both ends are refused: -1 before the first Read, and the row count after Read has returned
    // false.
    if (current_ < 0 || current_ >= static_cast<int64_t>(rows_.size())) {
        throw SqliteException("no current row: call Read first, and only while it returns true");
    }
    const auto& row = rows_[static_cast<size_t>(current_)];
    if (ordinal < 0 || ordinal >= static_cast<int>(row.size())) {
        throw SqliteException("no column at position " + std::to_string(ordinal));
    }
    return row[static_cast<size_t>(ordinal)];
}

std::string SqliteDataReader::GetString(int ordinal) const {
    const Value& value = At(ordinal);
    // NULL throws rather than passing for an empty string; call IsDBNull first where a column may
    // hold NULL.
    if (value.type == kNull) throw SqliteException("column " + std::to_string(ordinal) + " is NULL");
    return value.text;
}

int64_t SqliteDataReader::GetInt64(int ordinal) const {
    const Value& value = At(ordinal);
    if (value.type == kInteger) return value.integer;
    if (value.type == kText) {
        int64_t parsed = 0;
        const char* begin = value.text.data();
        const char* end = begin + value.text.size();
        const auto [rest, error] = std::from_chars(begin, end, parsed);
        // The whole text must be consumed: "-7" parses, while "12abc", " 5", "+5", an empty text
        // and a number beyond 64 bits fall through to the throw, as do floats, blobs and NULL.
        if (error == std::errc() && rest == end && begin != end) return parsed;
    }
    throw SqliteException("column " + std::to_string(ordinal) + " holds no 64-bit integer");
}

bool SqliteDataReader::IsDBNull(int ordinal) const { return At(ordinal).type == kNull; }

}  // namespace Tamsel
