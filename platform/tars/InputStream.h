// Tars input stream: reads fields by the Tars read rules over a pointer pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/tars/Blocks.h"
#include "platform/tars/Options.h"
#include "platform/tars/Wire.h"

namespace tamsel {
class TarsStruct;
}

// The decoder's fast paths are inlined into each generated ReadFrom; its slow paths are not.
#if defined(__GNUC__)
#define TAMSEL_TARS_INLINE inline __attribute__((always_inline))
#define TAMSEL_TARS_NOINLINE __attribute__((noinline))
#else
#define TAMSEL_TARS_INLINE inline
#define TAMSEL_TARS_NOINLINE
#endif

namespace tamsel::tars {

// Reading a record: field by field in tag order, each field is searched for from the current
// position (skipping lower tags whole, stopping at a higher tag, a struct end or the end of
// input) and read when it is there. A field is never searched for twice: the position only
// moves forward.
//
// Generated records read their fields through Fields::Read(tag, member), once per field: one
// inline step that takes the field's head when it is next (one- or two-byte form), checks its
// type against the member's and reads the value, falling back to the full search otherwise.
// A nested record or list that is absent reads as none, an absent map as an empty map;
// scalars and strings that are absent keep their values. The values a decode creates (nested
// records, lists, maps, their elements) are made in shared blocks (Blocks.h), each with a
// control block of its own, and the memory they take is counted against DecodeOptions' memory
// budget before it is taken.
//
// Hand-written records use the step-by-step form: Find(tag) tells whether the field is
// present, and one Read call then consumes its head and value.
//
// Every failure goes through Fail(), which throws DecodeError with the failure's text, the
// byte offset and, when a record is being read, where: the record, the field and its tag.
// Strings decode as strict UTF-8; a value cut short by the end of input fails; list and map
// counts are checked against the bytes left before anything is reserved; nesting is capped by
// DecodeOptions::maxDepth. A stream that has thrown is not read further.
class InputStream {
public:
    InputStream(const uint8_t* data, size_t size, const DecodeOptions& options = kDefaultDecodeOptions);
    explicit InputStream(std::span<const uint8_t> bytes, const DecodeOptions& options = kDefaultDecodeOptions)
        : InputStream(bytes.data(), bytes.size(), options) {}
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;
    ~InputStream();

    // --- Fields of generated records ---------------------------------------------------

    // Each Read has an inline fast path for the common case (the field's head is next, in its
    // usual form, with its whole value in the input) and an out-of-line one for the rest; the
    // scalar and string reads are those of Fields below.
    TAMSEL_TARS_INLINE void Read(uint32_t tag, int32_t& value) { Fields(*this).Read(tag, value); }
    TAMSEL_TARS_INLINE void Read(uint32_t tag, int64_t& value) { Fields(*this).Read(tag, value); }
    TAMSEL_TARS_INLINE void Read(uint32_t tag, bool& value) { Fields(*this).Read(tag, value); }
    void Read(uint32_t tag, float& value);
    void Read(uint32_t tag, double& value);
    TAMSEL_TARS_INLINE void Read(uint32_t tag, std::optional<std::string>& value) { Fields(*this).Read(tag, value); }
    // A nested record; none when absent.
    template <typename T>
    TAMSEL_TARS_INLINE void Read(uint32_t tag, std::shared_ptr<T>& value) {
        unsigned type;
        if (const uint8_t* v = Fast(tag, 0, type); v && type == static_cast<unsigned>(TarsType::StructBegin)) {
            cur_ = v;
            tag_ = tag;
            NewRecord(value);
            return;
        }
        ReadSlow(tag, value);
    }
    // A list; none when absent. An empty one (its count a zero head) is made here.
    template <typename E>
    TAMSEL_TARS_INLINE void Read(uint32_t tag, std::shared_ptr<std::vector<E>>& value) {
        unsigned type;
        if (const uint8_t* v = Fast(tag, 1, type); v && type == static_cast<unsigned>(TarsType::List)) {
            cur_ = v;
            tag_ = tag;
            if (v[0] == 0x0C && depth_ < options_.maxDepth) {
                value = NewValue<std::vector<E>>();
                cur_ = v + 1;
                return;
            }
            NewList(static_cast<int>(type), tag, value);
            return;
        }
        ReadSlow(tag, value);
    }
    // A map; an empty map when absent.
    template <typename K, typename V>
    void Read(uint32_t tag, std::shared_ptr<std::map<K, V>>& value) {
        const int type = TakeField(tag);
        tag_ = tag;
        if (type < 0) {
            value = NewValue<std::map<K, V>>();
            return;
        }
        if (type != static_cast<int>(TarsType::Map)) FailType(true, tag);
        NewMap(value);
    }

    // The reader of one record's fields that generated ReadFrom operations use: the same
    // reads as above, with the position kept in registers between fields (written back to the
    // stream around every slow path and when the reader goes).
    class Fields {
    public:
        explicit Fields(InputStream& is) : is_(is), cur_(is.cur_), end_(is.end_) {}
        ~Fields() { is_.cur_ = cur_; }
        Fields(const Fields&) = delete;
        Fields& operator=(const Fields&) = delete;

        TAMSEL_TARS_INLINE void Read(uint32_t tag, int32_t& value) {
            // The head's byte less the field's tag in its high bits is the type when the tag
            // matches, anything above 15 when not: one jump decides both.
            if (const uint8_t* v = Fast(tag, 4)) {
                switch (Type(tag)) {
                    case 12:
                        cur_ = v;
                        value = 0;
                        return;
                    case 0:
                        cur_ = v + 1;
                        value = static_cast<int8_t>(v[0]);
                        return;
                    case 1:
                        cur_ = v + 2;
                        value = static_cast<int16_t>(wire::LoadBig<uint16_t>(v));
                        return;
                    case 2:
                        cur_ = v + 4;
                        value = static_cast<int32_t>(wire::LoadBig<uint32_t>(v));
                        return;
                    default: break;
                }
            }
            Slow(tag, value);
        }
        TAMSEL_TARS_INLINE void Read(uint32_t tag, int64_t& value) {
            if (const uint8_t* v = Fast(tag, 8)) {
                switch (Type(tag)) {
                    case 12:
                        cur_ = v;
                        value = 0;
                        return;
                    case 0:
                        cur_ = v + 1;
                        value = static_cast<int8_t>(v[0]);
                        return;
                    case 1:
                        cur_ = v + 2;
                        value = static_cast<int16_t>(wire::LoadBig<uint16_t>(v));
                        return;
                    case 2:
                        cur_ = v + 4;
                        value = static_cast<int32_t>(wire::LoadBig<uint32_t>(v));
                        return;
                    case 3:
                        cur_ = v + 8;
                        value = static_cast<int64_t>(wire::LoadBig<uint64_t>(v));
                        return;
                    default: break;
                }
            }
            Slow(tag, value);
        }
        TAMSEL_TARS_INLINE void Read(uint32_t tag, bool& value) {
            if (const uint8_t* v = Fast(tag, 1)) {
                switch (Type(tag)) {
                    case 12:
                        cur_ = v;
                        value = false;
                        return;
                    case 0:
                        cur_ = v + 1;
                        value = v[0] != 0;
                        return;
                    default: break;
                }
            }
            Slow(tag, value);
        }
        TAMSEL_TARS_INLINE void Read(uint32_t tag, float& value) { Slow(tag, value); }
        TAMSEL_TARS_INLINE void Read(uint32_t tag, double& value) { Slow(tag, value); }
        TAMSEL_TARS_INLINE void Read(uint32_t tag, std::optional<std::string>& value) {
            if (const uint8_t* v = Fast(tag, 1); v && Type(tag) == static_cast<unsigned>(TarsType::String1)) {
                const size_t n = v[0];
                if (n <= static_cast<size_t>(end_ - v) - 1 && value) {
                    if (n <= 15 && IsAsciiShort(v + 1, n)) {
                        SetText(*value, v + 1, n);
                        cur_ = v + 1 + n;
                        return;
                    }
                    // Longer or not ASCII: checked and copied out of line, the head taken.
                    is_.cur_ = v + 1;
                    is_.TakeText(tag, true, *value, n);
                    cur_ = is_.cur_;
                    return;
                }
            }
            Slow(tag, value);
        }
        // Records, lists and maps: the stream reads them (at its own position).
        template <typename T>
        TAMSEL_TARS_INLINE void Read(uint32_t tag, std::shared_ptr<T>& value) {
            Slow(tag, value);
        }

    private:
        // Where the value of the field with this tag starts when its head is next in its usual
        // form (one byte below tag 15, two from there) with at least `need` bytes after it;
        // else null. Type() then tells the head's type, or more than 15 for another tag.
        TAMSEL_TARS_INLINE const uint8_t* Fast(uint32_t tag, size_t need) const {
            if (tag < 15) return static_cast<size_t>(end_ - cur_) > need ? cur_ + 1 : nullptr;
            return static_cast<size_t>(end_ - cur_) > need + 1 && cur_[1] == tag ? cur_ + 2 : nullptr;
        }
        TAMSEL_TARS_INLINE unsigned Type(uint32_t tag) const {
            return static_cast<unsigned>(cur_[0]) - (tag < 15 ? tag << 4 : 0xF0u);
        }
        template <typename V>
        TAMSEL_TARS_INLINE void Slow(uint32_t tag, V& value) {
            is_.cur_ = cur_;
            if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t> || std::is_same_v<V, bool> ||
                          std::is_same_v<V, std::optional<std::string>>) {
                is_.ReadSlow(tag, value);
            } else {
                is_.Read(tag, value);
            }
            cur_ = is_.cur_;
        }

        InputStream& is_;
        const uint8_t* cur_;
        const uint8_t* const end_;
    };

    // A whole record read at this point (the top-level record of a decode): where a failure
    // happens inside it is told by its name and field.
    void ReadRecord(TarsStruct& record);

    // --- The step-by-step form -------------------------------------------------------

    // Searches for the field with this tag from the current position; true when it is there.
    bool Find(uint32_t tag);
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
    size_t ReserveHint(size_t count) const { return count < options_.maxReserve ? count : options_.maxReserve; }
    // A simple list (type 13) of bytes, as a view into the input.
    std::span<const uint8_t> ReadBytes();

    // Skips to and past the struct end that closes the record being read.
    void SkipToStructEnd();

    // Counts `bytes` of memory that the caller is about to create for a decoded value against
    // the memory budget; fails with "memory budget exceeded: " and the budget past it. A map
    // entry counts kNodeBytes beside its key and value.
    static constexpr size_t kNodeBytes = 48;
    TAMSEL_TARS_INLINE void Charge(size_t bytes) {
        if (bytes > budget_ - used_) FailBudget();
        used_ += bytes;
    }

    size_t Position() const { return static_cast<size_t>(cur_ - begin_); }
    size_t Remaining() const { return static_cast<size_t>(end_ - cur_); }
    bool AtEnd() const { return cur_ == end_; }
    const DecodeOptions& Options() const { return options_; }
    // The memory counted so far and the budget of this decode.
    size_t MemoryUsed() const { return used_; }
    size_t MemoryBudget() const { return budget_; }

    // The one place every decode failure goes through.
    [[noreturn]] void Fail(std::string_view what) const;

private:
    struct Head {
        TarsType type;
        uint32_t tag;
        uint32_t size;  // bytes of the head itself
    };
    // The record being read, innermost first, for the place of a failure.
    struct Frame {
        const Frame* outer;
        const TarsStruct* record;
        uint32_t outerTag;
    };

    static constexpr int kAbsent = -1;
    static constexpr uint32_t kNoField = UINT32_MAX;

    static constexpr size_t HeadSize(uint32_t tag) { return tag < 15 ? 1 : 2; }

    // The value of the field with this tag when its head is next in its usual form (one byte
    // below tag 15, two from there) with at least `need` bytes after it: the head's type in
    // `type` and where the value starts; else null. Nothing is consumed.
    TAMSEL_TARS_INLINE const uint8_t* Fast(uint32_t tag, size_t need, unsigned& type) const {
        const uint8_t* p = cur_;
        if (tag < 15) {
            if (static_cast<size_t>(end_ - p) > need && (p[0] >> 4) == tag) {
                type = p[0] & 0x0F;
                return p + 1;
            }
        } else if (static_cast<size_t>(end_ - p) > need + 1 && p[0] >= 0xF0 && p[1] == tag) {
            type = p[0] & 0x0F;
            return p + 2;
        }
        return nullptr;
    }

    // The full reads of a field, for what the fast paths leave.
    void ReadSlow(uint32_t tag, int32_t& value);
    void ReadSlow(uint32_t tag, int64_t& value);
    void ReadSlow(uint32_t tag, bool& value);
    void ReadSlow(uint32_t tag, std::optional<std::string>& value);
    template <typename T>
    TAMSEL_TARS_NOINLINE void ReadSlow(uint32_t tag, std::shared_ptr<T>& value) {
        const int type = TakeField(tag);
        if (type < 0) {
            value = nullptr;
            return;
        }
        tag_ = tag;
        if (type != static_cast<int>(TarsType::StructBegin)) FailType(true, tag);
        NewRecord(value);
    }
    template <typename E>
    TAMSEL_TARS_NOINLINE void ReadSlow(uint32_t tag, std::shared_ptr<std::vector<E>>& value) {
        const int type = TakeField(tag);
        if (type < 0) {
            value = nullptr;
            return;
        }
        tag_ = tag;
        NewList(type, tag, value);
    }

    // Takes the head of the field with this tag when it is next and returns its type; else
    // searches on and returns its type (head taken) or kAbsent.
    TAMSEL_TARS_INLINE int TakeField(uint32_t tag) {
        const uint8_t* p = cur_;
        head_ = p;
        if (tag < 15) {
            if (p != end_ && (p[0] >> 4) == tag && (p[0] & 0x0F) != static_cast<uint8_t>(TarsType::StructEnd)) {
                cur_ = p + 1;
                return p[0] & 0x0F;
            }
        } else if (end_ - p >= 2 && p[0] >= 0xF0 && p[1] == tag &&
                   (p[0] & 0x0F) != static_cast<uint8_t>(TarsType::StructEnd)) {
            cur_ = p + 2;
            return p[0] & 0x0F;
        }
        return TakeFieldSlow(tag);
    }
    int TakeFieldSlow(uint32_t tag);
    // Takes the head of a list element, map key (tag 0) or map value (tag 1), which must be
    // there, and returns its type.
    TAMSEL_TARS_INLINE int TakeRequired(uint32_t tag) {
        head_ = cur_;
        if (cur_ != end_ && (cur_[0] >> 4) == tag && (cur_[0] & 0x0F) != static_cast<uint8_t>(TarsType::StructEnd)) {
            return *cur_++ & 0x0F;
        }
        return TakeRequiredSlow(tag);
    }
    int TakeRequiredSlow(uint32_t tag);

    // Values of a field (kField) or of an element whose head has just been taken.
    template <typename I, bool kField>
    TAMSEL_TARS_INLINE I IntValue(int type, uint32_t tag) {
        const uint8_t* p = cur_;
        const size_t left = static_cast<size_t>(end_ - p);
        switch (static_cast<TarsType>(type)) {
            case TarsType::Zero: return 0;
            case TarsType::Int8:
                if (left >= 1) {
                    cur_ = p + 1;
                    return static_cast<int8_t>(p[0]);
                }
                break;
            case TarsType::Int16:
                if (left >= 2) {
                    cur_ = p + 2;
                    return static_cast<int16_t>(wire::LoadBig<uint16_t>(p));
                }
                break;
            case TarsType::Int32:
                if (left >= 4) {
                    cur_ = p + 4;
                    return static_cast<int32_t>(wire::LoadBig<uint32_t>(p));
                }
                break;
            case TarsType::Int64:
                if constexpr (sizeof(I) == 8) {
                    if (left >= 8) {
                        cur_ = p + 8;
                        return static_cast<int64_t>(wire::LoadBig<uint64_t>(p));
                    }
                    break;
                } else {
                    FailType(kField, tag);
                }
            default: FailType(kField, tag);
        }
        FailEnd(kField, tag);
    }
    template <bool kField>
    TAMSEL_TARS_INLINE bool BoolValue(int type, uint32_t tag) {
        if (type == static_cast<int>(TarsType::Zero)) return false;
        if (type == static_cast<int>(TarsType::Int8)) {
            if (cur_ == end_) FailEnd(kField, tag);
            return *cur_++ != 0;
        }
        FailType(kField, tag);
    }
    float FloatValue(int type, uint32_t tag, bool field);
    double DoubleValue(int type, uint32_t tag, bool field);
    TAMSEL_TARS_INLINE void StringValue(int type, uint32_t tag, bool field, std::string& out) {
        const uint8_t* p = cur_;
        if (type == static_cast<int>(TarsType::String1) && p != end_) {
            const size_t n = p[0];
            if (n <= static_cast<size_t>(end_ - p) - 1) {
                if (n > 15 || !IsAsciiShort(p + 1, n)) return StringBody(tag, field, out, n);
                SetText(out, p + 1, n);
                cur_ = p + 1 + n;
                return;
            }
        }
        StringValueSlow(type, tag, field, out);
    }
    // Whether n (at most 15) bytes are ASCII, read without going past them.
    static TAMSEL_TARS_INLINE bool IsAsciiShort(const uint8_t* p, size_t n) {
        uint64_t bits = 0;
        if (n >= 8) {
            uint64_t a, b;
            std::memcpy(&a, p, 8);
            std::memcpy(&b, p + n - 8, 8);
            bits = a | b;
        } else if (n >= 4) {
            uint32_t a, b;
            std::memcpy(&a, p, 4);
            std::memcpy(&b, p + n - 4, 4);
            bits = a | b;
        } else {
            for (size_t i = 0; i < n; ++i) bits |= p[i];
        }
        return (bits & 0x8080808080808080ULL) == 0;
    }
    // The string's text: appended when it is empty (a new record's), which is cheaper.
    static TAMSEL_TARS_INLINE void SetText(std::string& out, const uint8_t* p, size_t n) {
        if (out.empty()) {
            out.append(reinterpret_cast<const char*>(p), n);
        } else {
            out.assign(reinterpret_cast<const char*>(p), n);
        }
    }
    // A one-byte-length string of n bytes at cur_ + 1 that is not short ASCII.
    void StringBody(uint32_t tag, bool field, std::string& out, size_t n);
    void StringValueSlow(int type, uint32_t tag, bool field, std::string& out);
    // Checks and copies n bytes of text at the current position (the length already read).
    void TakeText(uint32_t tag, bool field, std::string& out, size_t n);

    // Values of the element types of lists and maps, whose heads (tag 0 or 1) must be there.
    void Element(uint32_t tag, int32_t& value) { value = IntValue<int32_t, false>(TakeRequired(tag), tag); }
    void Element(uint32_t tag, int64_t& value) { value = IntValue<int64_t, false>(TakeRequired(tag), tag); }
    void Element(uint32_t tag, bool& value) { value = BoolValue<false>(TakeRequired(tag), tag); }
    void Element(uint32_t tag, float& value) { value = FloatValue(TakeRequired(tag), tag, false); }
    void Element(uint32_t tag, double& value) { value = DoubleValue(TakeRequired(tag), tag, false); }
    void Element(uint32_t tag, std::string& value) { StringValue(TakeRequired(tag), tag, false, value); }
    template <typename T>
    void Element(uint32_t tag, std::shared_ptr<T>& value) {
        if (TakeRequired(tag) != static_cast<int>(TarsType::StructBegin)) FailType(false, tag);
        NewRecord(value);
    }
    template <typename E>
    void Element(uint32_t tag, std::shared_ptr<std::vector<E>>& value) {
        NewList(TakeRequired(tag), tag, value);
    }
    template <typename K, typename V>
    void Element(uint32_t tag, std::shared_ptr<std::map<K, V>>& value) {
        if (TakeRequired(tag) != static_cast<int>(TarsType::Map)) FailType(false, tag);
        NewMap(value);
    }

    // One new value of type T (default-initialized), with its own control block, in the
    // current block: counted against the budget, with room made first.
    template <typename T>
    TAMSEL_TARS_INLINE std::shared_ptr<T> NewValue() {
        Charge(sizeof(T) + detail::kValueOverhead);
        return MadeValue<T>();
    }
    template <typename T>
    TAMSEL_TARS_INLINE std::shared_ptr<T> MadeValue(size_t ahead = 0) {
        constexpr size_t bytes = sizeof(T) + detail::kValueOverhead;
        if (!block_ || block_->Left() < bytes) NextBlock(bytes, ahead);
        return std::allocate_shared<T>(detail::BlockAllocator<T>(block_));
    }
    // Moves on to a new block with room for at least `need` bytes, and for `ahead` more when
    // the cache's sizes allow.
    void NextBlock(size_t need, size_t ahead);

    // A record whose struct-begin head has just been taken: its fields, then up to its end;
    // it replaces `out` once it is whole. (The readers of new values store into the member
    // themselves: a handle returned through memory and copied on would be read back before
    // its two words have been written.)
    template <typename T>
    TAMSEL_TARS_NOINLINE void NewRecord(std::shared_ptr<T>& out) {
        std::shared_ptr<T> record = NewValue<T>();
        Body(*record);
        out = std::move(record);
    }
    template <typename T>
    TAMSEL_TARS_INLINE void Body(T& record) {
        Enter();
        Frame frame{frame_, &record, tag_};
        frame_ = &frame;
        tag_ = kNoField;
        record.T::ReadFrom(*this);
        EndRecord();
        tag_ = frame.outerTag;
        frame_ = frame.outer;
        --depth_;
    }
    TAMSEL_TARS_INLINE void EndRecord() {
        if (cur_ != end_ && *cur_ == static_cast<uint8_t>(TarsType::StructEnd)) {
            ++cur_;
            return;
        }
        SkipToStructEnd();
    }

    // A list whose head of type `type` has just been taken: its level, count and elements.
    template <typename E>
    TAMSEL_TARS_NOINLINE void NewList(int type, uint32_t tag, std::shared_ptr<std::vector<E>>& out) {
        std::shared_ptr<std::vector<E>> list = NewValue<std::vector<E>>();
        const size_t n = ListCount(type, tag);
        if (n > 0) Elements(*list, n);
        --depth_;
        out = std::move(list);
    }
    template <typename E>
    void Elements(std::vector<E>& list, size_t n) {
        Charge(n * sizeof(E));
        list.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            if constexpr (std::is_same_v<E, bool>) {
                bool value = false;
                Element(0, value);
                list.push_back(value);
            } else if constexpr (std::is_same_v<E, std::string>) {
                // Short ASCII texts are made in place at once.
                const uint8_t* p = cur_;
                if (end_ - p >= 2 && p[0] == static_cast<uint8_t>(TarsType::String1) && p[1] <= 15 &&
                    p[1] <= static_cast<size_t>(end_ - p) - 2 && IsAsciiShort(p + 2, p[1])) {
                    list.emplace_back(reinterpret_cast<const char*>(p + 2), p[1]);
                    cur_ = p + 2 + p[1];
                } else {
                    Element(0, list.emplace_back());
                }
            } else {
                Element(0, list.emplace_back());
            }
        }
    }
    // Records of a list: one after the other in the current block, charged before anything
    // is reserved. The list's own buffer is taken once its records are read (they wait in the
    // thread's RecordStack meanwhile), when the heap has had the small pieces that the records'
    // texts and lists take back: a large allocation while freed small pieces lie in the heap's
    // free lists (those of a list decoded before and dropped) makes glibc merge them all first.
    template <typename T>
    requires std::is_base_of_v<::tamsel::TarsStruct, T>
    void Elements(std::vector<std::shared_ptr<T>>& list, size_t n) {
        constexpr size_t each = sizeof(T) + detail::kValueOverhead;
        Charge(n * (sizeof(std::shared_ptr<T>) + each));
        RecordStack& stack = Records();
        if (n > RecordStack::kMaxHeld - stack.held.size()) {
            list.reserve(n);
            for (size_t i = 0; i < n; ++i) list.push_back(ListRecord<T>((n - i - 1) * each));
            return;
        }
        const RecordStack::Level level(stack);
        for (size_t i = 0; i < n; ++i) stack.held.push_back(ListRecord<T>((n - i - 1) * each));
        list.reserve(n);
        for (size_t i = level.base; i < stack.held.size(); ++i) {
            list.push_back(std::static_pointer_cast<T>(std::move(stack.held[i])));
        }
    }
    // One record of a list, its struct-begin head next; `ahead` bytes of records follow it.
    template <typename T>
    TAMSEL_TARS_INLINE std::shared_ptr<T> ListRecord(size_t ahead) {
        if (TakeRequired(0) != static_cast<int>(TarsType::StructBegin)) FailType(false, 0);
        std::shared_ptr<T> item = MadeValue<T>(ahead);
        Body(*item);
        return item;
    }
    // The records of the lists being read on this thread, innermost list last; each list
    // takes its own back (Level) when it is done or fails. Lists longer than kMaxHeld in all
    // take their buffers first instead, so what the stack keeps stays small.
    struct RecordStack {
        static constexpr size_t kMaxHeld = 4096;
        std::vector<std::shared_ptr<::tamsel::TarsStruct>> held;
        struct Level {
            explicit Level(RecordStack& s) : stack(s), base(s.held.size()) {}
            ~Level() { stack.held.resize(base); }
            Level(const Level&) = delete;
            Level& operator=(const Level&) = delete;
            RecordStack& stack;
            const size_t base;
        };
    };
    static RecordStack& Records();
    // The count of a list whose head (List or SimpleList) has just been taken; opens its level.
    TAMSEL_TARS_INLINE size_t ListCount(int type, uint32_t tag) {
        if (type != static_cast<int>(TarsType::List)) return OtherListCount(type, tag);
        Enter();
        return Count(1);
    }
    size_t OtherListCount(int type, uint32_t tag);
    // The element or entry count (a zero or one-byte integer at tag 0 in the common case),
    // checked against the bytes left: every element takes at least `minEntryBytes`.
    TAMSEL_TARS_INLINE size_t Count(uint32_t minEntryBytes) {
        const uint8_t* p = cur_;
        if (p != end_) {
            if (p[0] == 0x0C) {
                cur_ = p + 1;
                return 0;
            }
            if (p[0] == 0x00 && end_ - p >= 2 && static_cast<int8_t>(p[1]) >= 0 &&
                static_cast<size_t>(p[1]) <= static_cast<size_t>(end_ - p - 2) / minEntryBytes) {
                cur_ = p + 2;
                return p[1];
            }
        }
        return ReadCount(minEntryBytes);
    }

    template <typename K, typename V>
    TAMSEL_TARS_NOINLINE void NewMap(std::shared_ptr<std::map<K, V>>& out) {
        std::shared_ptr<std::map<K, V>> map = NewValue<std::map<K, V>>();
        Enter();
        const size_t n = Count(2);
        Charge(n * (sizeof(std::pair<const K, V>) + kNodeBytes));
        for (size_t i = 0; i < n; ++i) {
            K key{};
            Element(0, key);
            V value{};
            Element(1, value);
            map->insert_or_assign(std::move(key), std::move(value));
        }
        --depth_;
        out = std::move(map);
    }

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
    TAMSEL_TARS_INLINE void Enter() {
        if (++depth_ > options_.maxDepth) FailDepth();
    }
    [[noreturn]] void FailDepth() const;
    [[noreturn]] void FailBudget() const;
    [[noreturn]] void TypeMismatch() const;
    // Failures of the value of a field (which then becomes the field being read) or of an
    // element: "type mismatch." at its head, "read file to end" where its value is cut short.
    [[noreturn]] void FailType(bool field, uint32_t tag);
    [[noreturn]] void FailEnd(bool field, uint32_t tag);
    // Where the failure happens: "UserBase.nickName, tag 1", or empty outside a record.
    std::string Where() const;

    const uint8_t* begin_;
    const uint8_t* cur_;
    const uint8_t* end_;
    DecodeOptions options_;
    uint32_t depth_ = 0;
    uint32_t tag_ = kNoField;  // the field being read in the innermost record
    const uint8_t* head_;      // the head of the field or element being read
    const Frame* frame_ = nullptr;
    size_t used_ = 0;
    size_t budget_;
    Head found_{TarsType::Zero, 0, 0};
    detail::Block* block_ = nullptr;  // where new values go; the stream holds a reference
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace tamsel::tars
