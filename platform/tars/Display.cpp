/*
 * Turns a record into indented text by walking its field descriptors. Fields hands the address and
 * type of each field to Value, which picks a writer by kind and calls itself for list elements and
 * for map keys and values; Struct goes on through the record's own Display, one level deeper.
 * Everything is appended to the one string the caller passes, so the order of calls is the order
 * of the text.
 */
#include "platform/tars/Display.h"

#include <charconv>

#include "platform/tars/Descriptor.h"
#include "platform/tars/TarsStruct.h"

namespace tamsel::tars::display {
namespace {
// Appends the shortest decimal text of a number.
template <class T>
void AppendNumber(std::string& out, T value) {
    // A 64-bit integer takes at most 20 characters and the shortest form of a double at most 24,
    // so the text fits and the error code of to_chars is not looked at.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}
}  // namespace

void Indent(std::string& out, int level) {
    if (level > 0) out.append(static_cast<size_t>(level), '\t');
}

void Label(std::string& out, int level, const char* name) {
    Indent(out, level);
    if (name) {
        out += name;
        out += ": ";
    }
}

void Int(std::string& out, int level, const char* name, int64_t value) {
    Label(out, level, name);
    AppendNumber(out, value);
    out += '\n';
}

void Bool(std::string& out, int level, const char* name, bool value) {
    Label(out, level, name);
    out += value ? "T\n" : "F\n";
}

// Formats the value as a float, not widened to double: 0.1f gives 0.1, while the same value as a
// double would give 0.10000000149011612.
std::string FloatText(float value) {
    std::string text;
    AppendNumber(text, value);
    return text;
}

std::string DoubleText(double value) {
    std::string text;
    AppendNumber(text, value);
    return text;
}

void Float(std::string& out, int level, const char* name, float value) {
    Label(out, level, name);
    out += FloatText(value);
    out += '\n';
}

void Double(std::string& out, int level, const char* name, double value) {
    Label(out, level, name);
    out += DoubleText(value);
    out += '\n';
}

void String(std::string& out, int level, const char* name, std::string_view value) {
    Label(out, level, name);
    out += value;
    out += '\n';
}

void String(std::string& out, int level, const char* name, const std::optional<std::string>& value) {
    Label(out, level, name);
    if (value) {
        out += *value;
    } else {
        out += "null";
    }
    out += '\n';
}

void Struct(std::string& out, int level, const char* name, const TarsStruct* value) {
    // Returns before Label, so the line of a none record has neither tabs nor name; Null keeps
    // both.
    if (!value) {
        out += "null\n";
        return;
    }
    Label(out, level, name);
    out += "{\n";
    value->Display(out, level + 1);
    Indent(out, level);
    out += "}\n";
}

void Null(std::string& out, int level, const char* name) {
    Label(out, level, name);
    out += "null\n";
}

bool MapBegin(std::string& out, int level, const char* name, size_t count) {
    Label(out, level, name);
    AppendNumber(out, count);
    // The empty form is already closed on this line, so after false the caller must write no
    // entries and must not call MapEnd.
    if (count == 0) {
        out += ", {}\n";
        return false;
    }
    out += ", {\n";
    return true;
}

void MapEntryBegin(std::string& out, int level) {
    Indent(out, level + 1);
    out += "(\n";
}

void MapEntryEnd(std::string& out, int level) {
    Indent(out, level + 1);
    out += ")\n";
}

void MapEnd(std::string& out, int level) {
    Indent(out, level);
    out += "}\n";
}

namespace {
// One value as an entry: a list writes each element under the list's name at the same level,
// a map its entries in parentheses with keys and values two levels in.
void Value(std::string& out, int level, const char* name, const TypeInfo& type, const void* value, bool field) {
    switch (type.kind) {
        case Kind::Bool: return Bool(out, level, name, *static_cast<const bool*>(value));
        case Kind::Int32: return Int(out, level, name, *static_cast<const int32_t*>(value));
        case Kind::Int64: return Int(out, level, name, *static_cast<const int64_t*>(value));
        case Kind::Float: return Float(out, level, name, *static_cast<const float*>(value));
        case Kind::Double: return Double(out, level, name, *static_cast<const double*>(value));
        case Kind::String:
            // Only a record's own field is held as an optional; elements, keys and map values are
            // plain strings, so a wrong `field` flag would cast the pointer to the wrong type.
            if (field) return String(out, level, name, *static_cast<const std::optional<std::string>*>(value));
            return String(out, level, name, *static_cast<const std::string*>(value));
        case Kind::Record: return Struct(out, level, name, type.recordOps->get(value));
        case Kind::List: {
            const void* list = type.containerOps->get(value);
            if (!list) return Null(out, level, name);
            const size_t n = type.containerOps->size(list);
            // An empty list writes no line at all, unlike a none list, which writes null; a list
            // of three numbers writes three lines with the same label.
            for (size_t i = 0; i < n; ++i)
                Value(out, level, name, *type.element, type.containerOps->at(list, i), false);
            return;
        }
        case Kind::Map: {
            const void* map = type.containerOps->get(value);
            if (!map) return Null(out, level, name);
            if (!MapBegin(out, level, name, type.containerOps->size(map))) return;
            struct Context {
                std::string& out;
                int level;
                const TypeInfo& type;
            } context{out, level, type};
            // The visitor is a plain function pointer, so the lambda can capture nothing and gets
            // its state through context. For a map at level 1 the parentheses stand at two tabs,
            // keys and values at three, and the closing brace at one.
            type.containerOps->forEach(map, &context, [](void* c, const void* key, const void* entry) {
                auto& ctx = *static_cast<Context*>(c);
                MapEntryBegin(ctx.out, ctx.level);
                Value(ctx.out, ctx.level + 2, nullptr, *ctx.type.element, key, false);
                Value(ctx.out, ctx.level + 2, nullptr, *ctx.type.value, entry, false);
                MapEntryEnd(ctx.out, ctx.level);
            });
            return MapEnd(out, level);
        }
    }
}
}  // namespace

// Uses typeInfo of each field and self of the record's descriptor unchecked, so both must be set
// although they default to null.
void Fields(std::string& out, int level, const TarsStruct& record, const RecordInfo& info) {
    for (const FieldInfo& f : info.Fields()) Value(out, level, f.name, *f.typeInfo, info.FieldOf(record, f), true);
}

}  // namespace tamsel::tars::display
