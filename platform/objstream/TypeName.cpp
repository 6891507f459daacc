/*
 * Parses full class names by recursive descent over one shared index that each step moves forward.
 * ParseType reads a name, its type arguments, array brackets and library; ParseArguments calls it
 * again for each argument. A failure at any level fails the whole parse, so callers never get a
 * half-filled name.
 */
#include "platform/objstream/TypeName.h"

namespace tamsel::objstream {
namespace {

constexpr int kMaxNesting = 16;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

void SkipSpaces(std::string_view s, size_t& i) {
    while (i < s.size() && s[i] == ' ') ++i;
}

bool ParseType(std::string_view s, size_t& i, int depth, TypeName& out, bool withLibrary);

// "[[A, lib],[B, lib]]" or "[A,B]" starting at the first "[".
bool ParseArguments(std::string_view s, size_t& i, int depth, TypeName& out) {
    // Bounds the recursion on hostile or broken names: argument lists may nest 16 deep, at depths
    // 0 to 15.
    if (depth >= kMaxNesting) return false;
    ++i;
    for (;;) {
        SkipSpaces(s, i);
        TypeName argument;
        if (i < s.size() && s[i] == '[') {
            ++i;
            // Inside its own brackets a comma starts the library; without them it separates
            // arguments, hence the flag.
            if (!ParseType(s, i, depth + 1, argument, true) || i >= s.size() || s[i] != ']') return false;
            ++i;
        } else if (!ParseType(s, i, depth + 1, argument, false)) {
            return false;
        }
        out.arguments.push_back(std::move(argument));
        SkipSpaces(s, i);
        if (i < s.size() && s[i] == ',') {
            ++i;
            continue;
        }
        if (i < s.size() && s[i] == ']') {
            ++i;
            return true;
        }
        return false;
    }
}

bool ParseType(std::string_view s, size_t& i, int depth, TypeName& out, bool withLibrary) {
    const size_t start = i;
    while (i < s.size() && s[i] != '[' && s[i] != ',' && s[i] != ']') ++i;
    const std::string_view full = Trim(s.substr(start, i - start));
    if (full.empty()) return false;
    const size_t dot = full.rfind('.');
    std::string_view name = dot == std::string_view::npos ? full : full.substr(dot + 1);
    if (dot != std::string_view::npos) out.ns = std::string(full.substr(0, dot));
    // "Game.Outer+Item" gives the namespace "Game" and the name "Item"; the outer class is
    // dropped.
    if (const size_t plus = name.rfind('+'); plus != std::string_view::npos) name = name.substr(plus + 1);
    if (name.empty()) return false;
    out.name = std::string(name);
    // "[" followed directly by "]" is an array mark and is left for the loop below, which counts
    // "[][]" as 2.
    if (i + 1 < s.size() && s[i] == '[' && s[i + 1] != ']') {
        if (!ParseArguments(s, i, depth, out)) return false;
    }
    while (i + 1 < s.size() && s[i] == '[' && s[i + 1] == ']') {
        ++out.arrayRank;
        i += 2;
    }
    if (withLibrary && i < s.size() && s[i] == ',') {
        const size_t libraryStart = ++i;
        while (i < s.size() && s[i] != ']' && s[i] != '[') ++i;
        std::string_view library = s.substr(libraryStart, i - libraryStart);
        // Keeps the text before the next comma, so "Lib, Culture=neutral" gives "Lib".
        library = Trim(library.substr(0, library.find(',')));
        if (library.empty()) return false;
        out.library = std::string(library);
    }
    return true;
}

}  // namespace

std::string TypeName::Display() const {
    std::string out = name;
    if (!arguments.empty()) {
        out += '[';
        for (size_t i = 0; i < arguments.size(); ++i) out += (i ? "," : "") + arguments[i].Display();
        out += ']';
    }
    for (int r = 0; r < arrayRank; ++r) out += "[]";
    return out;
}

std::optional<TypeName> ParseTypeName(std::string_view text) {
    TypeName out;
    size_t i = 0;
    // Text left over, such as a stray "]", makes the name invalid.
    if (!ParseType(text, i, 0, out, true) || i != text.size()) return std::nullopt;
    return out;
}

}  // namespace tamsel::objstream
