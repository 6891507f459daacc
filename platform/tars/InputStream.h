// Tars input stream: reads fields by the Tars read rules over a pointer pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/tars/Options.h"
#include "platform/tars/Wire.h"

namespace tamsel {
class TarsStruct;
}

namespace tamsel::tars {

// Reading a record: for each field in tag order, Find(tag) searches the heads that follow
// (skipping lower tags whole, stopping at a higher tag, a struct end or the end of input) and
// tells whether the field is present; when it is, one Read call consumes the field's head and
// value and checks that the head's type fits the field's type. A field is never searched for
// twice: the position only moves forward.
//
// Every failure goes through Fail(), which throws DecodeError with the failure's text and the
// byte offset. Strings decode as strict UTF-8; a value cut short by the end of input fails;
// list and map counts are checked against the bytes left before anything is reserved; nesting
// is capped by DecodeOptions::maxDepth. The stream allocates nothing itself.
class InputStream {
public:
    InputStream(const uint8_t* data, size_t size, const DecodeOptions& options = kDefaultDecodeOptions);
    explicit InputStream(std::span<const uint8_t> bytes, const DecodeOptions& options = kDefaultDecodeOptions)
        : InputStream(bytes.data(), bytes.size(), options) {}

    // Searches for the field with this tag from the current position; true when it is there.
    bool Find(uint32_t tag) {
        // Fast path: the next head is a one-byte head with this very tag.
        if (cur_ != end_) {
            const uint8_t b = *cur_;
            if (tag < 15 && (b >> 4) == tag && (b & 0x0F) != static_cast<uint8_t>(TarsType::StructEnd)) {
                found_ = Head{static_cast<TarsType>(b & 0x0F), tag, 1};
                return true;
            }
        }
        return FindSlow(tag);
    }
    // Find for a required value (list and map counts, elements, keys, values, the record of
    // the wrapped encoding): fails with "require field not exist." when absent, or with
    // "read file to end" when the input ends inside an open record, list or map.
    void Require(uint32_t tag);

    // Reads of the value whose head Find or Require has just found.
    int32_t ReadInt32();
    int64_t ReadInt64();
    bool ReadBool();
    float ReadFloat();
    double ReadDouble();
    void ReadString(std::string& out);
    // A nested record: struct begin, the record's own ReadFrom, then everything up to and
    // including the matching struct end is skipped.
    void ReadStruct(TarsStruct& value);
    // A list head (or an empty simple list) and its count; ReadListEnd closes the level.
    size_t ReadListBegin();
    void ReadListEnd() { --depth_; }
    // A map head and its entry count; ReadMapEnd closes the level.
    size_t ReadMapBegin();
    void ReadMapEnd() { --depth_; }
    // How many elements of a list of `count` to reserve room for ahead (DecodeOptions::maxReserve).
    size_t ReserveHint(size_t count) const { return count < options_->maxReserve ? count : options_->maxReserve; }
    // A simple list (type 13) of bytes, as a view into the input.
    std::span<const uint8_t> ReadBytes();

    // Skips to and past the struct end that closes the record being read.
    void SkipToStructEnd();

    size_t Position() const { return static_cast<size_t>(cur_ - begin_); }
    size_t Remaining() const { return static_cast<size_t>(end_ - cur_); }
    bool AtEnd() const { return cur_ == end_; }
    const DecodeOptions& Options() const { return *options_; }

    // The one place every decode failure goes through.
    [[noreturn]] void Fail(std::string_view what) const;

private:
    struct Head {
        TarsType type;
        uint32_t tag;
        uint32_t size;  // bytes of the head itself
    };

    bool FindSlow(uint32_t tag);
    // Parses the head at the current position without consuming it; false at end of input.
    bool PeekHead(Head& head) const;
    // Consumes the head found by the last Find.
    TarsType TakeHead() {
        cur_ += found_.size;
        return found_.type;
    }
    const uint8_t* Take(size_t count);
    size_t ReadCount(uint32_t minEntryBytes);
    void SkipValue(TarsType type);
    void SkipField();
    void Enter();
    [[noreturn]] void TypeMismatch() const;

    const uint8_t* begin_;
    const uint8_t* cur_;
    const uint8_t* end_;
    const DecodeOptions* options_;
    uint32_t depth_ = 0;
    Head found_{TarsType::Zero, 0, 0};
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace tamsel::tars
