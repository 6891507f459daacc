/*
 * Decodes tagged fields from a byte buffer by moving one cursor, cur_, forward. Generated-style
 * reads take a field by tag and decode it at once; the step-by-step form first calls Find or
 * Require, which leave the head in found_, and then the Read method for the value. Fields are
 * expected in ascending tag order, so a search skips smaller tags and stops at a larger one.
 * Failures throw through Fail, which takes the place from cur_, frame_ and tag_; these must
 * therefore be up to date before a step that can fail.
 */
#include "platform/tars/InputStream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/tars/Descriptor.h"
#include "platform/tars/Errors.h"
#include "platform/tars/TarsStruct.h"

namespace tamsel::tars {

InputStream::InputStream(const uint8_t* data, size_t size, const DecodeOptions& options)
    : begin_(data), cur_(data), end_(data + size), options_(options), head_(data), budget_(options.MemoryBudget(size)) {
    if (size > options_.maxInputSize) Fail("input too large: " + std::to_string(size));
}

InputStream::~InputStream() {
    if (block_) block_->Leave();
}

void ThrowDecodeError(const std::string& message, size_t offset) { throw DecodeError(message, offset); }

// Names the innermost record being read from frame_ and the field from tag_. Empty when no record
// is open or the record has no descriptor.
std::string InputStream::Where() const {
    if (!frame_ || !frame_->record) return {};
    const RecordInfo* info = frame_->record->Info();
    if (!info) return {};
    std::string where = info->name;
    if (tag_ == kNoField) return where;
    const FieldInfo* field = nullptr;
    for (const FieldInfo& f : info->Fields()) {
        if (f.tag == tag_) field = &f;
    }
    if (field) {
        where += '.';
        where += field->name;
    }
    return where + ", tag " + std::to_string(tag_);
}

// The offset reported is wherever cur_ stands, so callers that want to point at a head or a length
// move cur_ back, or do not advance it, before they fail.
void InputStream::Fail(std::string_view what) const { throw DecodeError(std::string(what), Position(), Where()); }

void InputStream::TypeMismatch() const { Fail("type mismatch."); }

void InputStream::FailDepth() const {
    Fail("nesting too deep: more than " + std::to_string(options_.maxDepth) + " levels");
}

void InputStream::FailBudget() const { Fail("memory budget exceeded: " + std::to_string(budget_) + " bytes"); }

// Goes back to head_, the start of the refused field or element, so the offset names its head and
// not its value. With `field` false tag_ stays as it was, since the tag passed is not that of a
// record field.
void InputStream::FailType(bool field, uint32_t tag) {
    if (field) tag_ = tag;
    cur_ = head_;
    Fail("type mismatch.");
}

void InputStream::FailEnd(bool field, uint32_t tag) {
    if (field) tag_ = tag;
    Fail("read file to end");
}

// Links a frame on the call stack for Where and puts the outer record and tag back afterwards.
// Unlike ReadStruct it takes no struct head or end and does not touch depth_.
void InputStream::ReadRecord(TarsStruct& record) {
    Frame frame{frame_, &record, tag_};
    frame_ = &frame;
    tag_ = kNoField;
    record.ReadFrom(*this);
    tag_ = frame.outerTag;
    frame_ = frame.outer;
}

// --- Blocks of decoded values -------------------------------------------------------------

void InputStream::NextBlock(size_t need, size_t ahead) {
    // Sized by what is coming (the rest of a list, or the input still to read: values take a
    // few times their encoding), within the sizes that the block cache keeps; never less than
    // the value at hand.
    constexpr size_t kSmallest = 768, kLargestGuess = 64 * 1024 - 256;
    // With 100 bytes left and a small need, 400 is raised to 768; with 100,000 left, 400,000 is
    // cut to 65,280. A single value larger than that still fits, because the block is made with at
    // least `need` bytes.
    const size_t room = std::clamp(std::max(Remaining() * 4, need + ahead), kSmallest, kLargestGuess);
    if (block_) block_->Leave();
    // Cleared before the new block is made: if that throws, the destructor must not call Leave a
    // second time on the old one.
    block_ = nullptr;
    block_ = detail::Block::New(std::max(room, need));
}

// One stack for each thread, made at the first call there and shared by the streams that run on
// that thread.
InputStream::RecordStack& InputStream::Records() {
    thread_local RecordStack stack;
    return stack;
}

// --- Fields --------------------------------------------------------------------------------

int InputStream::TakeFieldSlow(uint32_t tag) {
    Head head;
    while (PeekHead(head)) {
        // A larger tag means the field is absent, and its head stays unread for a later call.
        // Asked for tag 3 with tags 1, 2 and 5 ahead, the loop skips 1 and 2 and stops in front of
        // 5.
        if (head.type == TarsType::StructEnd || head.tag > tag) return kAbsent;
        if (head.tag == tag) {
            head_ = cur_;
            cur_ += head.size;
            return static_cast<int>(head.type);
        }
        // A failure inside the skipped field is then reported under that field's tag, not under
        // the one being searched for.
        tag_ = head.tag;
        SkipField();
    }
    return kAbsent;
}

int InputStream::TakeRequiredSlow(uint32_t tag) {
    // Throws when the field is missing; otherwise cur_ is still in front of its head, which is why
    // head_ can be set from it next.
    Require(tag);
    head_ = cur_;
    return static_cast<int>(TakeHead());
}

void InputStream::ReadSlow(uint32_t tag, int32_t& value) {
    const int type = TakeField(tag);
    // An absent field leaves the value untouched, so the record keeps what it held before, such as
    // its starting value. The other optional reads work the same way.
    if (type >= 0) value = IntValue<int32_t, true>(type, tag);
}

void InputStream::ReadSlow(uint32_t tag, int64_t& value) {
    const int type = TakeField(tag);
    if (type >= 0) value = IntValue<int64_t, true>(type, tag);
}

void InputStream::ReadSlow(uint32_t tag, bool& value) {
    const int type = TakeField(tag);
    if (type >= 0) value = BoolValue<true>(type, tag);
}

void InputStream::ReadSlow(uint32_t tag, std::optional<std::string>& value) {
    const int type = TakeField(tag);
    if (type < 0) return;
    // StringValue writes into an existing string, so a none field has to be given an empty one
    // first.
    if (!value) value.emplace();
    StringValue(type, tag, true, *value);
}

void InputStream::Read(uint32_t tag, float& value) {
    const int type = TakeField(tag);
    if (type >= 0) value = FloatValue(type, tag, true);
}

void InputStream::Read(uint32_t tag, double& value) {
    const int type = TakeField(tag);
    if (type >= 0) value = DoubleValue(type, tag, true);
}

float InputStream::FloatValue(int type, uint32_t tag, bool field) {
    switch (static_cast<TarsType>(type)) {
        // Zero is a head without value bytes. The other accepted form is four big-endian bytes
        // whose bits are copied unchanged: 3F 80 00 00 gives 1.0.
        case TarsType::Zero: return 0.0f;
        case TarsType::Float: {
            if (Remaining() < 4) FailEnd(field, tag);
            const uint32_t bits = wire::LoadBig<uint32_t>(cur_);
            cur_ += 4;
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        default: FailType(field, tag);
    }
}

double InputStream::DoubleValue(int type, uint32_t tag, bool field) {
    if (type == static_cast<int>(TarsType::Double)) {
        if (Remaining() < 8) FailEnd(field, tag);
        const uint64_t bits = wire::LoadBig<uint64_t>(cur_);
        cur_ += 8;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Zero and Float are also accepted for a double and widened; whatever else arrives is refused
    // there.
    return FloatValue(type, tag, field);
}

void InputStream::StringBody(uint32_t tag, bool field, std::string& out, size_t n) {
    ++cur_;  // the length byte
    TakeText(tag, field, out, n);
}

void InputStream::StringValueSlow(int type, uint32_t tag, bool field, std::string& out) {
    size_t length;
    switch (static_cast<TarsType>(type)) {
        case TarsType::String1:
            if (cur_ == end_) FailEnd(field, tag);
            length = *cur_++;
            break;
        case TarsType::String4: {
            if (Remaining() < 4) FailEnd(field, tag);
            // The length is read as signed, so FF FF FF FF is -1 and is refused. cur_ moves past
            // the four bytes only after the check, which keeps the failure offset on the length.
            const auto n = static_cast<int32_t>(wire::LoadBig<uint32_t>(cur_));
            if (n < 0 || static_cast<uint32_t>(n) > options_.maxStringLength) {
                if (field) tag_ = tag;
                Fail("string too long: " + std::to_string(n));
            }
            cur_ += 4;
            length = static_cast<size_t>(n);
            break;
        }
        default: FailType(field, tag);
    }
    TakeText(tag, field, out, length);
}

namespace {
// Whether n bytes are ASCII, 16 at a time.
bool IsAscii(const uint8_t* p, size_t n) {
    // All bytes are collected with OR and tested once at the end: a single byte of 0x80 or more
    // leaves its top bit set. The byte-wise tail lands in the lowest byte, which the mask covers
    // too.
    uint64_t bits = 0;
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        uint64_t a, b;
        std::memcpy(&a, p + i, 8);
        std::memcpy(&b, p + i + 8, 8);
        bits |= a | b;
    }
    for (; i + 8 <= n; i += 8) {
        uint64_t a;
        std::memcpy(&a, p + i, 8);
        bits |= a;
    }
    for (; i < n; ++i) bits |= p[i];
    return (bits & 0x8080808080808080ULL) == 0;
}
}  // namespace

void InputStream::TakeText(uint32_t tag, bool field, std::string& out, size_t n) {
    // Length, encoding and budget are checked in this order before `out` is written, and cur_
    // moves last, so a refused text is reported at its first byte. The budget is charged n + 1 to
    // count the closing null.
    if (field) tag_ = tag;
    if (n > Remaining()) Fail("read file to end");
    const auto* text = reinterpret_cast<const char*>(cur_);
    if (!IsAscii(cur_, n) && !IsValidUtf8(std::string_view(text, n))) Fail("invalid utf-8 in string");
    // Texts beyond the string's own small buffer take memory of their own.
    if (n > 15) Charge(n + 1);
    SetText(out, cur_, n);
    cur_ += n;
}

size_t InputStream::OtherListCount(int type, uint32_t tag) {
    switch (static_cast<TarsType>(type)) {
        case TarsType::SimpleList: {
            // An empty simple list stands for an empty list; with elements it cannot be a
            // list of anything but bytes, which no record has.
            found_ = Head{TarsType::SimpleList, tag, static_cast<uint32_t>(cur_ - head_)};
            // ReadBytes takes the list's head itself, so the cursor returns to it and found_ is
            // filled in by hand with the head's size.
            cur_ = head_;
            if (!ReadBytes().empty()) FailType(false, tag);
            // A level is entered for the empty list as well, so the caller can leave it just as it
            // leaves a list with elements.
            Enter();
            return 0;
        }
        default: FailType(false, tag);
    }
}

// --- The step-by-step form -----------------------------------------------------------------

bool InputStream::PeekHead(Head& head) const {
    // Only looks ahead and never moves cur_. False means the input ended cleanly between fields; a
    // two-byte head cut in half fails instead.
    if (cur_ == end_) return false;
    const uint8_t b = *cur_;
    head.type = static_cast<TarsType>(b & 0x0F);
    head.tag = b >> 4;
    head.size = 1;
    // Tags up to 14 fit into the upper four bits; 15 there says that the tag is in the next byte.
    // Tag 1 takes one byte, tag 20 takes two, F in the upper half and then 0x14.
    if (head.tag == 15) {
        if (end_ - cur_ < 2) Fail("read file to end");
        head.tag = cur_[1];
        head.size = 2;
    }
    return true;
}

const uint8_t* InputStream::Take(size_t count) {
    // Compares counts and not pointers, so a huge count cannot wrap past the end, and cur_ stays
    // put when the read is refused.
    if (count > Remaining()) Fail("read file to end");
    const uint8_t* p = cur_;
    cur_ += count;
    return p;
}

bool InputStream::Find(uint32_t tag) {
    // Fast path: the next head is a one-byte head with this very tag.
    if (cur_ != end_) {
        const uint8_t b = *cur_;
        // Tags from 15 need the two-byte head and go the slow way. A struct end has tag bits as
        // well, so without the last test it could be taken for a field with the same tag.
        if (tag < 15 && (b >> 4) == tag && (b & 0x0F) != static_cast<uint8_t>(TarsType::StructEnd)) {
            found_ = Head{static_cast<TarsType>(b & 0x0F), tag, 1};
            return true;
        }
    }
    return FindSlow(tag);
}

// Like TakeFieldSlow, but leaves the head unread and records it in found_. That is set after the
// skipping, because SkipField overwrites found_.
bool InputStream::FindSlow(uint32_t tag) {
    Head head;
    while (PeekHead(head)) {
        if (head.type == TarsType::StructEnd || head.tag > tag) return false;
        if (head.tag == tag) {
            found_ = head;
            return true;
        }
        SkipField();
    }
    return false;
}

void InputStream::Require(uint32_t tag) {
    if (Find(tag)) return;
    // Input that ends inside an open struct, list or map was cut off; at the outermost level the
    // field is simply missing.
    if (AtEnd() && depth_ > 0) Fail("read file to end");
    Fail("require field not exist.");
}

// Accepts the narrower integer forms too. The bytes are loaded unsigned and then cast to the
// signed type of the same width, so that the sign survives: Int16 bytes FF 38 give -200.
int64_t InputStream::ReadInt64() {
    switch (TakeHead()) {
        case TarsType::Zero: return 0;
        case TarsType::Int8: return static_cast<int8_t>(*Take(1));
        case TarsType::Int16: return static_cast<int16_t>(wire::LoadBig<uint16_t>(Take(2)));
        case TarsType::Int32: return static_cast<int32_t>(wire::LoadBig<uint32_t>(Take(4)));
        case TarsType::Int64: return static_cast<int64_t>(wire::LoadBig<uint64_t>(Take(8)));
        // The head has been taken by now; stepping back over it makes the failure offset point at
        // the head.
        default: cur_ -= found_.size; TypeMismatch();
    }
}

// Has no Int64 case: an eight-byte value is a type mismatch even when its number would fit into 32
// bits.
int32_t InputStream::ReadInt32() {
    switch (TakeHead()) {
        case TarsType::Zero: return 0;
        case TarsType::Int8: return static_cast<int8_t>(*Take(1));
        case TarsType::Int16: return static_cast<int16_t>(wire::LoadBig<uint16_t>(Take(2)));
        case TarsType::Int32: return static_cast<int32_t>(wire::LoadBig<uint32_t>(Take(4)));
        default: cur_ -= found_.size; TypeMismatch();
    }
}

bool InputStream::ReadBool() {
    switch (TakeHead()) {
        case TarsType::Zero: return false;
        // Any non-zero byte counts as true, so 2 does as well; wider integers are refused.
        case TarsType::Int8: return *Take(1) != 0;
        default: cur_ -= found_.size; TypeMismatch();
    }
}

float InputStream::ReadFloat() {
    // Must be noted before the head is taken, since FloatValue goes back to head_ when the type
    // does not fit.
    head_ = cur_;
    const TarsType type = TakeHead();
    return FloatValue(static_cast<int>(type), found_.tag, false);
}

double InputStream::ReadDouble() {
    head_ = cur_;
    const TarsType type = TakeHead();
    return DoubleValue(static_cast<int>(type), found_.tag, false);
}

void InputStream::ReadString(std::string& out) {
    head_ = cur_;
    const TarsType type = TakeHead();
    StringValueSlow(static_cast<int>(type), found_.tag, false, out);
}

void InputStream::ReadStruct(TarsStruct& value) {
    // found_ must already describe the head at cur_, so Find or Require comes first.
    if (found_.type != TarsType::StructBegin) TypeMismatch();
    TakeHead();
    Enter();
    Frame frame{frame_, &value, tag_};
    frame_ = &frame;
    tag_ = kNoField;
    value.ReadFrom(*this);
    // Fields that ReadFrom left unread are skipped while this record's frame is still linked, so a
    // failure in one of them names this record.
    SkipToStructEnd();
    tag_ = frame.outerTag;
    frame_ = frame.outer;
    --depth_;
}

size_t InputStream::ReadCount(uint32_t minEntryBytes) {
    // The count is itself a field with tag 0, in any form ReadInt32 accepts. With 10 bytes left a
    // map may claim up to 10 / 2 = 5 entries; 6 is refused.
    Require(0);
    const int32_t count = ReadInt32();
    // Every element takes at least one byte (a zero head) and every map entry two, so a
    // count that the bytes left cannot hold is refused before anything is reserved.
    if (count < 0 || static_cast<size_t>(count) > Remaining() / minEntryBytes) {
        Fail("size invalid: " + std::to_string(count));
    }
    return static_cast<size_t>(count);
}

size_t InputStream::ReadListBegin() {
    switch (found_.type) {
        case TarsType::List: {
            TakeHead();
            Enter();
            return ReadCount(1);
        }
        case TarsType::SimpleList: {
            // ReadBytes moves past the whole list, so its start is kept to report a mismatch at
            // the head.
            const size_t at = Position();
            if (!ReadBytes().empty()) {
                cur_ = begin_ + at;
                TypeMismatch();
            }
            Enter();
            return 0;
        }
        default: TypeMismatch();
    }
}

size_t InputStream::ReadMapBegin() {
    if (found_.type != TarsType::Map) TypeMismatch();
    TakeHead();
    Enter();
    return ReadCount(2);
}

// Layout of a simple list: its head, an Int8 head with tag 0 for the element type, the count as a
// field with tag 0, then the raw bytes. The result points into the input and is valid only as long
// as that buffer.
std::span<const uint8_t> InputStream::ReadBytes() {
    if (found_.type != TarsType::SimpleList) TypeMismatch();
    TakeHead();
    Head element;
    if (!PeekHead(element)) Fail("read file to end");
    if (element.type != TarsType::Int8 || element.tag != 0) Fail("type mismatch.");
    cur_ += element.size;
    Require(0);
    const int32_t count = ReadInt32();
    if (count < 0) Fail("size invalid: " + std::to_string(count));
    const uint8_t* bytes = Take(static_cast<size_t>(count));
    return {bytes, static_cast<size_t>(count)};
}

// Takes the end head too. tag_ is set only while a field is being skipped, so a failure between
// fields names the record alone. Running out of input is a failure here, as the struct was never
// closed.
void InputStream::SkipToStructEnd() {
    tag_ = kNoField;
    Head head;
    for (;;) {
        if (!PeekHead(head)) Fail("read file to end");
        if (head.type == TarsType::StructEnd) {
            cur_ += head.size;
            return;
        }
        tag_ = head.tag;
        SkipField();
        tag_ = kNoField;
    }
}

void InputStream::SkipField() {
    Head head;
    if (!PeekHead(head)) Fail("read file to end");
    // Find and SkipToStructEnd stop at a struct end themselves; one met here stands where a
    // list element or map key or value is due.
    if (head.type == TarsType::StructEnd) Fail("require field not exist.");
    // SkipValue steps back by found_.size in some cases, so found_ must describe this very head.
    found_ = head;
    cur_ += head.size;
    SkipValue(head.type);
}

void InputStream::SkipValue(TarsType type) {
    switch (type) {
        case TarsType::Zero: return;
        case TarsType::StructEnd: return;  // not reached: SkipField refuses it
        case TarsType::Int8: Take(1); return;
        case TarsType::Int16: Take(2); return;
        case TarsType::Int32:
        case TarsType::Float: Take(4); return;
        case TarsType::Int64:
        case TarsType::Double: Take(8); return;
        // The inner Take yields the length byte, 0 to 255, and the outer one passes over that many
        // bytes.
        case TarsType::String1: Take(*Take(1)); return;
        case TarsType::String4: {
            const auto n = static_cast<int32_t>(wire::LoadBig<uint32_t>(Take(4)));
            if (n < 0 || static_cast<uint32_t>(n) > options_.maxStringLength) {
                cur_ -= 4;
                Fail("string too long: " + std::to_string(n));
            }
            Take(static_cast<size_t>(n));
            return;
        }
        case TarsType::List: {
            // Entering before the count lets Require see an open level and report input that ends
            // here as cut off. The level is left again after the last element, so depth_ ends as
            // it began.
            Enter();
            for (size_t i = ReadCount(1); i > 0; --i) SkipField();
            --depth_;
            return;
        }
        case TarsType::Map: {
            Enter();
            for (size_t i = ReadCount(2); i > 0; --i) {
                SkipField();
                SkipField();
            }
            --depth_;
            return;
        }
        case TarsType::StructBegin: {
            Enter();
            SkipToStructEnd();
            --depth_;
            return;
        }
        case TarsType::SimpleList: {
            cur_ -= found_.size;
            ReadBytes();
            return;
        }
    }
    // Four type bits can hold 16 values and the switch names 14; the other two end up here.
    cur_ -= found_.size;
    Fail("invalid type.");
}

// Checks each sequence by its lead byte, then its continuation bytes, then the code point. Empty
// text is valid. E2 82 AC gives 2, then 0x82, then 0x20AC, which is in range for three bytes.
bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* const end = p + text.size();
    while (p < end) {
        // ASCII runs sixteen bytes at a time.
        if (end - p >= 16) {
            uint64_t a, b;
            std::memcpy(&a, p, 8);
            std::memcpy(&b, p + 8, 8);
            if (((a | b) & 0x8080808080808080ULL) == 0) {
                p += 16;
                continue;
            }
        }
        const uint8_t b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        size_t extra;
        uint32_t cp;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return false;  // continuation byte, overlong lead (C0, C1) or above F4
        }
        // The lead and `extra` more bytes must be present: E2 with one byte after it leaves 2 <= 2
        // and is refused before p[2] is read.
        if (static_cast<size_t>(end - p) <= extra) return false;
        for (size_t i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // The lead byte alone does not rule out overlong forms (E0 80 80 gives 0), surrogates (ED
        // A0 80 gives 0xD800) or, below, values past the last code point (F4 90 80 80 gives
        // 0x110000). Two-byte forms need no such test, as C2 80 is already 0x80.
        if (extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
        if (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
        p += extra + 1;
    }
    return true;
}

}  // namespace tamsel::tars
