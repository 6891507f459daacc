#include "platform/tars/InputStream.h"

#include <cstring>
#include <string>

#include "platform/tars/Errors.h"
#include "platform/tars/TarsStruct.h"

namespace tamsel::tars {

InputStream::InputStream(const uint8_t* data, size_t size, const DecodeOptions& options)
    : begin_(data), cur_(data), end_(data + size), options_(&options) {
    if (size > options.maxInputSize) Fail("input too large: " + std::to_string(size));
}

void ThrowDecodeError(const std::string& message, size_t offset) { throw DecodeError(message, offset); }

void InputStream::Fail(std::string_view what) const { ThrowDecodeError(std::string(what), Position()); }

void InputStream::TypeMismatch() const { Fail("type mismatch."); }

bool InputStream::PeekHead(Head& head) const {
    if (cur_ == end_) return false;
    const uint8_t b = *cur_;
    head.type = static_cast<TarsType>(b & 0x0F);
    head.tag = b >> 4;
    head.size = 1;
    if (head.tag == 15) {
        if (end_ - cur_ < 2) Fail("read file to end");
        head.tag = cur_[1];
        head.size = 2;
    }
    return true;
}

const uint8_t* InputStream::Take(size_t count) {
    if (count > Remaining()) Fail("read file to end");
    const uint8_t* p = cur_;
    cur_ += count;
    return p;
}

void InputStream::Enter() {
    if (++depth_ > options_->maxDepth) Fail("nesting too deep: more than " + std::to_string(options_->maxDepth) + " levels");
}

bool InputStream::Find(uint32_t tag) {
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
    if (AtEnd() && depth_ > 0) Fail("read file to end");
    Fail("require field not exist.");
}

int64_t InputStream::ReadInt64() {
    switch (TakeHead()) {
        case TarsType::Zero: return 0;
        case TarsType::Int8: return static_cast<int8_t>(*Take(1));
        case TarsType::Int16: return static_cast<int16_t>(wire::LoadBig<uint16_t>(Take(2)));
        case TarsType::Int32: return static_cast<int32_t>(wire::LoadBig<uint32_t>(Take(4)));
        case TarsType::Int64: return static_cast<int64_t>(wire::LoadBig<uint64_t>(Take(8)));
        default: cur_ -= found_.size; TypeMismatch();
    }
}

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
        case TarsType::Int8: return *Take(1) != 0;
        default: cur_ -= found_.size; TypeMismatch();
    }
}

float InputStream::ReadFloat() {
    switch (TakeHead()) {
        case TarsType::Zero: return 0.0f;
        case TarsType::Float: {
            const uint32_t bits = wire::LoadBig<uint32_t>(Take(4));
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        default: cur_ -= found_.size; TypeMismatch();
    }
}

double InputStream::ReadDouble() {
    switch (TakeHead()) {
        case TarsType::Zero: return 0.0;
        case TarsType::Float: {
            const uint32_t bits = wire::LoadBig<uint32_t>(Take(4));
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case TarsType::Double: {
            const uint64_t bits = wire::LoadBig<uint64_t>(Take(8));
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        default: cur_ -= found_.size; TypeMismatch();
    }
}

void InputStream::ReadString(std::string& out) {
    size_t length;
    switch (TakeHead()) {
        case TarsType::String1: length = *Take(1); break;
        case TarsType::String4: {
            const auto n = static_cast<int32_t>(wire::LoadBig<uint32_t>(Take(4)));
            if (n < 0 || static_cast<uint32_t>(n) > options_->maxStringLength) {
                cur_ -= 4;
                Fail("string too long: " + std::to_string(n));
            }
            length = static_cast<size_t>(n);
            break;
        }
        default: cur_ -= found_.size; TypeMismatch();
    }
    const auto* bytes = reinterpret_cast<const char*>(cur_);
    if (length > Remaining()) Fail("read file to end");
    const std::string_view text(bytes, length);
    if (!IsValidUtf8(text)) Fail("invalid utf-8 in string");
    cur_ += length;
    out.assign(text);
}

void InputStream::ReadStruct(TarsStruct& value) {
    if (found_.type != TarsType::StructBegin) TypeMismatch();
    TakeHead();
    Enter();
    value.ReadFrom(*this);
    SkipToStructEnd();
    --depth_;
}

size_t InputStream::ReadCount(uint32_t minEntryBytes) {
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
            // An empty simple list stands for an empty list; with elements it cannot be a
            // list of anything but bytes, which no record has.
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

void InputStream::SkipToStructEnd() {
    Head head;
    for (;;) {
        if (!PeekHead(head)) Fail("read file to end");
        if (head.type == TarsType::StructEnd) {
            cur_ += head.size;
            return;
        }
        SkipField();
    }
}

void InputStream::SkipField() {
    Head head;
    if (!PeekHead(head)) Fail("read file to end");
    // Find and SkipToStructEnd stop at a struct end themselves; one met here stands where a
    // list element or map key or value is due.
    if (head.type == TarsType::StructEnd) Fail("require field not exist.");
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
        case TarsType::String1: Take(*Take(1)); return;
        case TarsType::String4: {
            const auto n = static_cast<int32_t>(wire::LoadBig<uint32_t>(Take(4)));
            if (n < 0 || static_cast<uint32_t>(n) > options_->maxStringLength) {
                cur_ -= 4;
                Fail("string too long: " + std::to_string(n));
            }
            Take(static_cast<size_t>(n));
            return;
        }
        case TarsType::List: {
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
    cur_ -= found_.size;
    Fail("invalid type.");
}

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* const end = p + text.size();
    while (p < end) {
        // ASCII runs eight bytes at a time.
        if (end - p >= 8) {
            uint64_t block;
            std::memcpy(&block, p, sizeof block);
            if ((block & 0x8080808080808080ULL) == 0) {
                p += 8;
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
        if (static_cast<size_t>(end - p) <= extra) return false;
        for (size_t i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
        if (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
        p += extra + 1;
    }
    return true;
}

}  // namespace tamsel::tars
