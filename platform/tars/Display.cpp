#include "platform/tars/Display.h"

#include <charconv>

#include "platform/tars/TarsStruct.h"

namespace tamsel::tars::display {
namespace {
// Appends the shortest decimal text of a number.
template <class T>
void AppendNumber(std::string& out, T value) {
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

}  // namespace tamsel::tars::display
