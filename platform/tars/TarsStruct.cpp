/*
 * Supplies the default display and JSON forms of records, and the free functions that turn a
 * record into bytes or text and back. The member defaults branch on Info(): descriptors drive the
 * shared field functions, and a record without them gets a minimal fallback. The conversions set
 * up a stream or writer, pass it to the record's virtual operations and return what was collected.
 */
#include "platform/tars/TarsStruct.h"

#include <nlohmann/json.hpp>

#include "platform/tars/Descriptor.h"
#include "platform/tars/Display.h"
#include "platform/tars/Errors.h"
#include "platform/tars/Json.h"

namespace tamsel {

// Without descriptors nothing is appended, so such a record displays as empty text unless it
// overrides this.
void TarsStruct::Display(std::string& out, int level) const {
    if (const tars::RecordInfo* info = Info()) tars::display::Fields(out, level, *this, *info);
}

void TarsStruct::WriteJson(tars::JsonWriter& out) const {
    if (const tars::RecordInfo* info = Info()) return tars::WriteJsonFields(out, *this, *info);
    out.BeginObject();
    out.EndObject();
}

void TarsStruct::ReadJson(const nlohmann::json& in) {
    if (const tars::RecordInfo* info = Info()) return tars::ReadJsonFields(in, *this, *info);
    tars::JsonExpectObject(in);
}

}  // namespace tamsel

namespace tamsel::tars {

void EncodeBare(const TarsStruct& record, OutputStream& os) { record.WriteTo(os); }

std::vector<uint8_t> EncodeBare(const TarsStruct& record) {
    OutputStream os;
    record.WriteTo(os);
    return os.ToVector();
}

void EncodeWrapped(const TarsStruct& record, OutputStream& os) { os.WriteStruct(record, 0); }

std::vector<uint8_t> EncodeWrapped(const TarsStruct& record) {
    OutputStream os;
    os.WriteStruct(record, 0);
    return os.ToVector();
}

void DecodeBare(std::span<const uint8_t> bytes, TarsStruct& record, const DecodeOptions& options) {
    InputStream is(bytes, options);
    is.ReadRecord(record);
}

void DecodeWrapped(std::span<const uint8_t> bytes, TarsStruct& record, const DecodeOptions& options) {
    InputStream is(bytes, options);
    // The record must be present at tag 0, where EncodeWrapped puts it.
    is.Require(0);
    is.ReadStruct(record);
}

// The path is left out when empty. Offset 12, path "UserBase.name" and message "bad" give "decode
// error at byte 12 (UserBase.name): bad".
std::string DescribeDecodeError(const DecodeError& error) {
    std::string text = "decode error at byte " + std::to_string(error.offset());
    if (!error.where().empty()) text += " (" + error.where() + ")";
    return text + ": " + error.what();
}

std::string DisplayText(const TarsStruct& record, int level) {
    std::string out;
    record.Display(out, level);
    return out;
}

std::string ToJson(const TarsStruct& record) {
    std::string out;
    JsonWriter writer(out);
    record.WriteJson(writer);
    return out;
}

void FromJson(std::string_view text, TarsStruct& record, std::vector<std::string>* unknown) {
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Only the parse is translated here; exceptions from reading the fields below pass through
        // unchanged.
        throw JsonError(std::string("invalid JSON: ") + e.what());
    }
    // The virtual ReadJson has no parameter for unknown paths, so records with descriptors are
    // read directly, and for other records the list stays untouched.
    if (const RecordInfo* info = record.Info()) return ReadJsonFields(parsed, record, *info, unknown);
    record.ReadJson(parsed);
}

}  // namespace tamsel::tars
