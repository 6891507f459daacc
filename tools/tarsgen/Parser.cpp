/*
 * Turns the token list of one IDL file into its records and enumerations by recursive descent.
 * Parse builds a single-use Parser whose Run takes the #include lines first, then the module
 * blocks, handing each struct or enum to its own method. These methods share one position in the
 * token list, look at the current token to choose a branch, and step over what they accept.
 * Finished definitions are appended to the IdlFile in source order. The first mistake ends the run
 * through Die, so a caller that gets control back has a fully parsed file.
 */
#include "tools/tarsgen/Parser.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <set>

namespace tarsgen {
namespace {

class Parser {
public:
    Parser(std::vector<Token> tokens, IdlFile& file, std::vector<std::string>& rawIncludes)
        : t_(std::move(tokens)), f_(file), includes_(rawIncludes) {}

    void Run() {
        // Names are kept as written; nothing is opened or resolved here. An #include after the
        // first other token falls to the error in the module loop.
        while (Cur().kind == Token::Include) {
            Next();
            if (Cur().kind != Token::String) Error("#include needs a quoted file name");
            includes_.push_back(Next().text);
        }
        // A file may hold several module blocks, or none at all, and the semicolon after each
        // closing brace is optional.
        while (Cur().kind != Token::End) {
            if (Cur().kind == Token::Include) Error("#include must come before the module");
            ExpectWord("module");
            const std::string ns = ExpectIdent();
            if (ns != "tamsel") Error("records live in module tamsel, not " + ns);
            Expect("{");
            while (!Is("}")) {
                if (IsWord("struct")) {
                    ParseStruct();
                } else if (IsWord("enum")) {
                    ParseEnum();
                } else {
                    Error("expected struct or enum, found '" + Cur().text + "'");
                }
            }
            Expect("}");
            if (Is(";")) Next();
        }
    }

private:
    const Token& Cur() const { return t_[p_]; }
    // Returns the current token and steps past it, but stays on the last one, so looking at the
    // current token never runs off the end. This needs a non-empty list closed by an End token,
    // which is what stops the loop in Run.
    const Token& Next() { return t_[p_ < t_.size() - 1 ? p_++ : p_]; }
    bool Is(const char* punct) const { return Cur().kind == Token::Punct && Cur().text == punct; }
    bool IsWord(const char* word) const { return Cur().kind == Token::Ident && Cur().text == word; }
    // The line reported is that of the token not yet consumed, which may lie after the text at
    // fault.
    [[noreturn]] void Error(const std::string& what) const {
        Die(f_.path.string() + ":" + std::to_string(Cur().line) + ": " + what);
    }
    void Expect(const char* punct) {
        if (!Is(punct)) Error(std::string("expected '") + punct + "', found '" + Cur().text + "'");
        Next();
    }
    void ExpectWord(const char* word) {
        if (!IsWord(word)) Error(std::string("expected '") + word + "', found '" + Cur().text + "'");
        Next();
    }
    std::string ExpectIdent() {
        if (Cur().kind != Token::Ident) Error("expected a name, found '" + Cur().text + "'");
        return Next().text;
    }
    // The minus sign is a token of its own. Base 0 lets the prefix choose the radix: 0x10 is 16
    // and 010 is 8.
    int64_t ExpectInteger() {
        bool negative = false;
        if (Is("-")) {
            negative = true;
            Next();
        }
        if (Cur().kind != Token::Number) Error("expected a number, found '" + Cur().text + "'");
        const std::string text = Next().text;
        // strtoull sets errno only on failure, so an earlier value must be cleared first.
        errno = 0;
        char* end = nullptr;
        const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
        if (errno || *end) Error("bad number " + text);
        if (!negative && v > static_cast<unsigned long long>(INT64_MAX)) Error("number out of range " + text);
        // The negative side reaches one further: 9223372036854775808 is accepted only after a
        // minus, as INT64_MIN.
        if (negative && v > static_cast<unsigned long long>(INT64_MAX) + 1) Error("number out of range -" + text);
        // Negating while still unsigned avoids signed overflow for INT64_MIN.
        return negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
    }

    // Calls itself for the parts of a container: a is the list element or map key, b the map
    // value. Each level expects its own ">", so the end of vector<vector<int>> must arrive as two
    // tokens.
    TypePtr ParseType() {
        auto t = std::make_shared<Type>();
        const std::string word = ExpectIdent();
        if (word == "bool") {
            t->kind = Type::Bool;
        } else if (word == "int") {
            t->kind = Type::Int32;
        } else if (word == "long") {
            t->kind = Type::Int64;
        } else if (word == "float") {
            t->kind = Type::Float;
        } else if (word == "double") {
            t->kind = Type::Double;
        } else if (word == "string") {
            t->kind = Type::String;
        } else if (word == "vector") {
            t->kind = Type::List;
            Expect("<");
            t->a = ParseType();
            Expect(">");
        } else if (word == "map") {
            t->kind = Type::Map;
            Expect("<");
            t->a = ParseType();
            Expect(",");
            t->b = ParseType();
            Expect(">");
            if (t->a->kind != Type::Int32 && t->a->kind != Type::Int64 && t->a->kind != Type::String) {
                Error("map keys are int, long or string");
            }
        } else if (word == "byte" || word == "short" || word == "char" || word == "unsigned") {
            // Without this branch these words would pass as record names below.
            Error("type " + word + " is not used by the protocol records (int, long, bool, float, double, string)");
        } else {
            // Any other word is taken as a record name; whether such a record exists is not
            // checked here.
            t->kind = Type::Record;
            t->record = word;
        }
        return t;
    }

    void ParseStruct() {
        Struct s;
        // Comment and line belong to the struct keyword's token, so they are copied before
        // stepping past it.
        s.comment = Cur().comment;
        s.line = Cur().line;
        Next();
        s.name = ExpectIdent();
        Expect("{");
        std::set<std::string> names;
        while (!Is("}")) {
            Field f;
            f.line = Cur().line;
            const int64_t tag = ExpectInteger();
            if (IsWord("optional")) {
                Next();
            } else if (IsWord("require")) {
                Error("fields are read as optional: use 'optional'");
            } else {
                Error("expected 'optional'");
            }
            f.type = ParseType();
            f.name = ExpectIdent();
            // The tag must equal the number of fields already read: the third field needs tag 2.
            // This also rules out negative tags before the cast to unsigned.
            if (tag != static_cast<int64_t>(s.fields.size())) {
                Error("field " + f.name + " has tag " + std::to_string(tag) +
                      "; tags run 0, 1, 2 ... in order, so it must be " + std::to_string(s.fields.size()));
            }
            f.tag = static_cast<uint32_t>(tag);
            if (!names.insert(f.name).second) Error("field " + f.name + " appears twice");
            if (Is("=")) {
                Next();
                ParseStart(f);
            }
            Expect(";");
            s.fields.push_back(std::move(f));
        }
        Expect("}");
        Expect(";");
        if (s.fields.size() > 256) Error("more than 256 fields");
        f_.structs.push_back(std::move(s));
    }

    // Stores a starting value only when it differs from false or 0; writing "= 0" leaves both
    // strings empty, just like writing no value.
    void ParseStart(Field& f) {
        switch (f.type->kind) {
            case Type::Bool: {
                const std::string w = ExpectIdent();
                if (w != "true" && w != "false") Error("a bool starts as true or false");
                if (w == "true") {
                    f.start = "true";
                    f.startJson = "true";
                }
                return;
            }
            case Type::Int32:
            case Type::Int64: {
                const int64_t v = ExpectInteger();
                if (f.type->kind == Type::Int32 && (v < INT32_MIN || v > INT32_MAX))
                    Error("starting value out of int range");
                if (v != 0) {
                    f.startJson = std::to_string(v);
                    // C++ has no negative literals, and 9223372036854775808 alone does not fit
                    // int64_t, so the macro name stands in for the digits. The JSON form keeps
                    // them.
                    f.start = v == INT64_MIN ? "INT64_MIN" : std::to_string(v);
                }
                return;
            }
            default: Error("only bool and integer fields have starting values of their own");
        }
    }

    // A member without a value gets the previous one plus 1, starting at 0: { A, B = 5, C } gives
    // 0, 5, 6. Values may repeat, names may not, and a comma before the closing brace is accepted.
    void ParseEnum() {
        Enum e;
        e.comment = Cur().comment;
        e.line = Cur().line;
        Next();
        e.name = ExpectIdent();
        Expect("{");
        std::set<std::string> names;
        int64_t next = 0;
        while (!Is("}")) {
            EnumMember m;
            m.name = ExpectIdent();
            if (Is("=")) {
                Next();
                m.value = ExpectInteger();
            } else {
                m.value = next;
            }
            if (m.value < INT32_MIN || m.value > INT32_MAX) Error("enumeration value out of int32 range");
            // Held in 64 bits, so a member at INT32_MAX does not overflow here; a following member
            // without a value then fails the range check.
            next = m.value + 1;
            if (!names.insert(m.name).second) Error("member " + m.name + " appears twice");
            // The generated enumeration type has static functions with these names, which a
            // constant would clash with.
            if (m.name == "Name" || m.name == "Info")
                Error("member name " + m.name + " is taken by the enumeration's lookups");
            e.members.push_back(m);
            if (Is(",")) {
                Next();
            } else if (!Is("}")) {
                Error("expected ',' or '}'");
            }
        }
        Expect("}");
        Expect(";");
        f_.enums.push_back(std::move(e));
    }

    std::vector<Token> t_;
    size_t p_ = 0;
    // Both references belong to the caller and must outlive the parser.
    IdlFile& f_;
    std::vector<std::string>& includes_;
};
}  // namespace

void Parse(std::vector<Token> tokens, IdlFile& file, std::vector<std::string>& rawIncludes) {
    Parser(std::move(tokens), file, rawIncludes).Run();
}

}  // namespace tarsgen
