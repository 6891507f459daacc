// The display form: entries of one line each, indented by tabs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamsel {
class TarsStruct;
}

namespace tamsel::tars {
struct RecordInfo;
}

// Helpers that the generated Display operations call. `name` null writes an entry without a
// name (map keys and values); every line ends with a line feed.
namespace tamsel::tars::display {

void Indent(std::string& out, int level);
// indent(level), then the name and ": " when there is a name.
void Label(std::string& out, int level, const char* name);

void Int(std::string& out, int level, const char* name, int64_t value);
void Bool(std::string& out, int level, const char* name, bool value);
void Float(std::string& out, int level, const char* name, float value);
void Double(std::string& out, int level, const char* name, double value);
void String(std::string& out, int level, const char* name, std::string_view value);
inline void String(std::string& out, int level, const char* name, const std::string& value) {
    String(out, level, name, std::string_view(value));
}
// A string field: its text, or "null" when it is none.
void String(std::string& out, int level, const char* name, const std::optional<std::string>& value);
// A record: "name: {", its fields at level + 1, "}"; a none record writes only "null".
void Struct(std::string& out, int level, const char* name, const TarsStruct* value);
// A none list or map: indent, the name and ": null".
void Null(std::string& out, int level, const char* name);
// A map's first line ("name: 2, {" or "name: 0, {}"); false when the map is empty and the
// entry is complete.
bool MapBegin(std::string& out, int level, const char* name, size_t count);
void MapEntryBegin(std::string& out, int level);  // indent(level + 1) and "("
void MapEntryEnd(std::string& out, int level);    // indent(level + 1) and ")"
void MapEnd(std::string& out, int level);         // indent(level) and "}"

// The fields of a generated record, one entry each in tag order (TarsStruct::Display).
void Fields(std::string& out, int level, const TarsStruct& record, const RecordInfo& info);

// Decimal text of floating values, as the display and JSON forms use it.
std::string FloatText(float value);
std::string DoubleText(double value);

}  // namespace tamsel::tars::display
