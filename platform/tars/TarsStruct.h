// The record base of the protocol records, and their four conversions: bare and wrapped
// bytes, each both ways.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/tars/InputStream.h"
#include "platform/tars/Options.h"
#include "platform/tars/OutputStream.h"

namespace tamsel::tars {
class JsonWriter;
struct RecordInfo;
}  // namespace tamsel::tars

namespace tamsel {

// Every protocol record derives from this base. The first three virtual operations, in this
// slot order, are writing, reading and display, as every Tars record has them; the rest serve
// the JSON form and the record registry.
class TarsStruct {
public:
    // Appends the record's bare encoding (its fields in tag order).
    virtual void WriteTo(tars::OutputStream& os) const = 0;
    // Reads the record's fields from the stream's current position by the read rules.
    virtual void ReadFrom(tars::InputStream& is) = 0;
    // Appends the record's display form at the given level. Generated records write it from
    // their field descriptors; a record class of its own overrides it.
    virtual void Display(std::string& out, int level) const;

    // The record's name, field descriptors and factory; null for a record class that is not
    // generated from the IDL (the network layer's HttpTars, for example).
    virtual const tars::RecordInfo* Info() const { return nullptr; }
    // The JSON form: one member per field in tag order, named as the field (an empty object
    // for a record class without descriptors that does not override it).
    virtual void WriteJson(tars::JsonWriter& out) const;
    // Reads the JSON form: members matched by name; a field without its member keeps its
    // value; members the record does not have are ignored (tars::ReadJsonFields).
    virtual void ReadJson(const nlohmann::json& in);

    virtual ~TarsStruct() = default;

protected:
    TarsStruct() = default;
    TarsStruct(const TarsStruct&) = default;
    TarsStruct& operator=(const TarsStruct&) = default;
};

}  // namespace tamsel

namespace tamsel::tars {

// Bare bytes of a record: its fields alone. The second form appends to a reusable stream.
std::vector<uint8_t> EncodeBare(const TarsStruct& record);
void EncodeBare(const TarsStruct& record, OutputStream& os);
// Wrapped bytes: struct begin at tag 0, the bare encoding, struct end.
std::vector<uint8_t> EncodeWrapped(const TarsStruct& record);
void EncodeWrapped(const TarsStruct& record, OutputStream& os);

// Reads bare or wrapped bytes into `record`, which the caller has just constructed (reading
// builds new values: pass a fresh record). Throws DecodeError.
void DecodeBare(std::span<const uint8_t> bytes, TarsStruct& record, const DecodeOptions& options = kDefaultDecodeOptions);
void DecodeWrapped(std::span<const uint8_t> bytes, TarsStruct& record, const DecodeOptions& options = kDefaultDecodeOptions);

template <typename T>
std::shared_ptr<T> DecodeBare(std::span<const uint8_t> bytes, const DecodeOptions& options = kDefaultDecodeOptions) {
    auto record = std::make_shared<T>();
    DecodeBare(bytes, *record, options);
    return record;
}

template <typename T>
std::shared_ptr<T> DecodeWrapped(std::span<const uint8_t> bytes, const DecodeOptions& options = kDefaultDecodeOptions) {
    auto record = std::make_shared<T>();
    DecodeWrapped(bytes, *record, options);
    return record;
}

// The display form at a level (the display helper of the scripts uses level 1).
std::string DisplayText(const TarsStruct& record, int level = 1);

// The JSON form as compact text, and a record filled from JSON text (throws JsonError). With
// `unknown`, the paths of the members that the record does not have (and so ignores) are
// added to it: "UserBase.nickname", "UserBase.userTags[0].colour".
std::string ToJson(const TarsStruct& record);
void FromJson(std::string_view text, TarsStruct& record, std::vector<std::string>* unknown = nullptr);

}  // namespace tamsel::tars
