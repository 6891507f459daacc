// The errors of the Tars codec: decode failures (with their fixed texts) and encode refusals.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace tamsel::tars {

// A read that failed. what() is the failure's fixed text, word for word ("type mismatch.",
// "require field not exist.", "size invalid: -1", ...); offset() is the byte position in the
// decoded input where the failure was noticed; where() the record and field being read there
// and the field's tag ("UserBase.nickName, tag 1"; "UserBase, tag 30" for a field the record
// does not have; just "UserBase" between fields), or empty outside a generated record.
class DecodeError : public std::runtime_error {
public:
    DecodeError(const std::string& message, size_t offset, std::string where = {})
        : std::runtime_error(message), offset_(offset), where_(std::move(where)) {}
    size_t offset() const { return offset_; }
    const std::string& where() const { return where_; }

private:
    size_t offset_;
    std::string where_;
};

// "decode error at byte N (where): what", the one line the tools print for a decode failure.
std::string DescribeDecodeError(const DecodeError& error);

// The one place every decode failure goes through (InputStream::Fail, the TUP reader):
// throws DecodeError with the text and the byte offset.
[[noreturn]] void ThrowDecodeError(const std::string& message, size_t offset);

// A write that the codec refuses ("tag is too large: 256"); never raised by a protocol record.
class EncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A JSON form that does not fit the record (wrong member type, number out of range, bad text).
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tamsel::tars
