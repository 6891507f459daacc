// tarsgen: the record generator. Reads Tars IDL files (protocol/<domain>/*.tars) and writes,
// per IDL file, one C++ header and source pair of records and enumerations on top of the
// codec in platform/tars; in registry mode, the registry of every record of every file.
//
//   tarsgen --root DIR --out DIR [--prefix protocol] [--depfile FILE] FILE.tars
//   tarsgen --root DIR --out DIR [--prefix protocol] --registry FILE.tars...
//
// FILE.tars lies below --root; its outputs are OUT/PREFIX/<path below root>.h and .cpp, and
// the registry's OUT/PREFIX/Registry.h and .cpp. Files are only rewritten when they change.
//
// The IDL (a subset of the Tars language):
//   #include "shared/User.tars"          (relative to the including file, then to --root)
//   module tamsel {
//       // comment lines before a struct or enum are copied into the header
//       struct PageReq {
//           0 optional int offset;
//           1 optional int size = 20;      (starting values: bool and integer fields only)
//       };
//       enum ESortType { LATEST = 0, HOTEST = 11 };
//   };
// Types: bool, int (int32), long (int64), float, double, string, vector<T>, map<K, V> with
// K int, long or string, and record names. Tags run 0, 1, 2 ... in declaration order.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Die(const std::string& message) {
    std::cerr << "tarsgen: " << message << "\n";
    std::exit(1);
}

// ---------------------------------------------------------------------------------------
// Model

struct Type {
    enum Kind { Bool, Int32, Int64, Float, Double, String, Record, List, Map } kind;
    std::string record;            // Record
    std::shared_ptr<Type> a, b;    // List element; Map key and value
};
using TypePtr = std::shared_ptr<Type>;

struct Field {
    uint32_t tag = 0;
    std::string name;
    TypePtr type;
    std::string start;  // C++ literal of a non-standard starting value, empty for standard
    std::string startJson;
    int line = 0;
};

struct Struct {
    std::string name;
    std::vector<std::string> comment;
    std::vector<Field> fields;
    int line = 0;
};

struct EnumMember {
    std::string name;
    int64_t value;
};

struct Enum {
    std::string name;
    std::vector<std::string> comment;
    std::vector<EnumMember> members;
    int line = 0;
};

struct IdlFile {
    fs::path path;                 // absolute
    std::string rel;               // below root, without extension: "shared/User"
    std::vector<std::string> includes;  // resolved rel names
    std::vector<Struct> structs;
    std::vector<Enum> enums;
};

// ---------------------------------------------------------------------------------------
// Lexer

struct Token {
    enum Kind { End, Ident, Number, String, Punct, Include } kind;
    std::string text;
    int line;
    std::vector<std::string> comment;  // comment lines right before this token
};

class Lexer {
public:
    Lexer(std::string text, std::string file) : s_(std::move(text)), file_(std::move(file)) {}

    std::vector<Token> Run() {
        std::vector<Token> out;
        std::vector<std::string> comment;
        for (;;) {
            SkipSpace();
            if (i_ >= s_.size()) break;
            const char c = s_[i_];
            if (c == '/' && Peek(1) == '/') {
                size_t e = s_.find('\n', i_);
                if (e == std::string::npos) e = s_.size();
                std::string line = s_.substr(i_ + 2, e - i_ - 2);
                if (!line.empty() && line[0] == ' ') line.erase(0, 1);
                comment.push_back(line);
                i_ = e;
                continue;
            }
            if (c == '/' && Peek(1) == '*') {
                const size_t e = s_.find("*/", i_ + 2);
                if (e == std::string::npos) Error("unterminated comment");
                for (size_t k = i_; k < e; ++k) line_ += s_[k] == '\n';
                i_ = e + 2;
                continue;
            }
            Token t{Token::End, "", line_, std::move(comment)};
            comment.clear();
            if (c == '#') {
                size_t j = i_ + 1;
                while (j < s_.size() && std::isalpha(static_cast<unsigned char>(s_[j]))) ++j;
                if (s_.substr(i_ + 1, j - i_ - 1) != "include") Error("unknown directive");
                t.kind = Token::Include;
                i_ = j;
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                size_t j = i_;
                while (j < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[j])) || s_[j] == '_')) ++j;
                t.kind = Token::Ident;
                t.text = s_.substr(i_, j - i_);
                i_ = j;
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                size_t j = i_;
                while (j < s_.size() && std::isalnum(static_cast<unsigned char>(s_[j]))) ++j;
                t.kind = Token::Number;
                t.text = s_.substr(i_, j - i_);
                i_ = j;
            } else if (c == '"') {
                const size_t e = s_.find('"', i_ + 1);
                if (e == std::string::npos || s_.find('\n', i_) < e) Error("unterminated string");
                t.kind = Token::String;
                t.text = s_.substr(i_ + 1, e - i_ - 1);
                i_ = e + 1;
            } else if (std::strchr("{}<>;,=-", c)) {
                t.kind = Token::Punct;
                t.text = std::string(1, c);
                ++i_;
            } else {
                Error(std::string("unexpected character '") + c + "'");
            }
            out.push_back(std::move(t));
        }
        out.push_back(Token{Token::End, "", line_, {}});
        return out;
    }

private:
    char Peek(size_t k) const { return i_ + k < s_.size() ? s_[i_ + k] : '\0'; }
    void SkipSpace() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) {
            if (s_[i_] == '\n') ++line_;
            ++i_;
        }
    }
    [[noreturn]] void Error(const std::string& what) { Die(file_ + ":" + std::to_string(line_) + ": " + what); }

    std::string s_;
    std::string file_;
    size_t i_ = 0;
    int line_ = 1;
};

// ---------------------------------------------------------------------------------------
// Parser

class Parser {
public:
    Parser(std::vector<Token> tokens, IdlFile& file, std::vector<std::string>& rawIncludes)
        : t_(std::move(tokens)), f_(file), includes_(rawIncludes) {}

    void Run() {
        while (Cur().kind == Token::Include) {
            Next();
            if (Cur().kind != Token::String) Error("#include needs a quoted file name");
            includes_.push_back(Next().text);
        }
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
    const Token& Next() { return t_[p_ < t_.size() - 1 ? p_++ : p_]; }
    bool Is(const char* punct) const { return Cur().kind == Token::Punct && Cur().text == punct; }
    bool IsWord(const char* word) const { return Cur().kind == Token::Ident && Cur().text == word; }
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
    int64_t ExpectInteger() {
        bool negative = false;
        if (Is("-")) {
            negative = true;
            Next();
        }
        if (Cur().kind != Token::Number) Error("expected a number, found '" + Cur().text + "'");
        const std::string text = Next().text;
        errno = 0;
        char* end = nullptr;
        const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
        if (errno || *end) Error("bad number " + text);
        if (!negative && v > static_cast<unsigned long long>(INT64_MAX)) Error("number out of range " + text);
        if (negative && v > static_cast<unsigned long long>(INT64_MAX) + 1) Error("number out of range -" + text);
        return negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
    }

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
            Error("type " + word + " is not used by the protocol records (int, long, bool, float, double, string)");
        } else {
            t->kind = Type::Record;
            t->record = word;
        }
        return t;
    }

    void ParseStruct() {
        Struct s;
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
            if (tag != static_cast<int64_t>(s.fields.size())) {
                Error("field " + f.name + " has tag " + std::to_string(tag) + "; tags run 0, 1, 2 ... in order, so it must be " +
                      std::to_string(s.fields.size()));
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
                if (f.type->kind == Type::Int32 && (v < INT32_MIN || v > INT32_MAX)) Error("starting value out of int range");
                if (v != 0) {
                    f.startJson = std::to_string(v);
                    f.start = v == INT64_MIN ? "INT64_MIN" : std::to_string(v);
                }
                return;
            }
            default: Error("only bool and integer fields have starting values of their own");
        }
    }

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
            next = m.value + 1;
            if (!names.insert(m.name).second) Error("member " + m.name + " appears twice");
            if (m.name == "Name" || m.name == "Info") Error("member name " + m.name + " is taken by the enumeration's lookups");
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
    IdlFile& f_;
    std::vector<std::string>& includes_;
};

// ---------------------------------------------------------------------------------------
// Loading with includes

struct Loader {
    fs::path root;
    std::map<std::string, std::unique_ptr<IdlFile>> files;  // by rel
    std::vector<std::string> stack;

    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        if (!in) Die("cannot read " + p.string());
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string RelOf(const fs::path& abs) const {
        const fs::path rel = abs.lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..") Die(abs.string() + " is not below the root " + root.string());
        std::string r = rel.generic_string();
        if (r.size() < 5 || r.substr(r.size() - 5) != ".tars") Die(abs.string() + ": IDL files end in .tars");
        return r.substr(0, r.size() - 5);
    }

    IdlFile& Load(const fs::path& path) {
        const fs::path abs = fs::weakly_canonical(fs::absolute(path));
        const std::string rel = RelOf(abs);
        if (auto it = files.find(rel); it != files.end()) return *it->second;
        if (std::find(stack.begin(), stack.end(), rel) != stack.end()) Die(abs.string() + ": include cycle");
        stack.push_back(rel);
        auto file = std::make_unique<IdlFile>();
        file->path = abs;
        file->rel = rel;
        std::vector<std::string> raw;
        Parser(Lexer(ReadFile(abs), abs.string()).Run(), *file, raw).Run();
        for (const std::string& inc : raw) {
            fs::path candidate = abs.parent_path() / inc;
            if (!fs::exists(candidate)) candidate = root / inc;
            if (!fs::exists(candidate)) Die(abs.string() + ": included file not found: " + inc);
            file->includes.push_back(Load(candidate).rel);
        }
        stack.pop_back();
        IdlFile& ref = *file;
        files.emplace(rel, std::move(file));
        return ref;
    }

    // Every file that `rel` includes, directly or not.
    void Closure(const std::string& rel, std::set<std::string>& out) const {
        for (const std::string& inc : files.at(rel)->includes) {
            if (out.insert(inc).second) Closure(inc, out);
        }
    }
};

// Checks names and references: records used by a file come from it or its includes.
void Check(const Loader& loader, const IdlFile& file) {
    std::set<std::string> visible = {file.rel};
    loader.Closure(file.rel, visible);
    std::map<std::string, std::string> records, enums;  // name -> file
    for (const std::string& rel : visible) {
        const IdlFile& f = *loader.files.at(rel);
        for (const Struct& s : f.structs) {
            if (records.count(s.name) || enums.count(s.name)) Die(f.path.string() + ":" + std::to_string(s.line) + ": " + s.name + " is defined twice");
            records[s.name] = rel;
        }
        for (const Enum& e : f.enums) {
            if (records.count(e.name) || enums.count(e.name)) Die(f.path.string() + ":" + std::to_string(e.line) + ": " + e.name + " is defined twice");
            enums[e.name] = rel;
        }
    }
    std::function<void(const Type&, const Field&)> checkType = [&](const Type& t, const Field& f) {
        if (t.kind == Type::Record) {
            if (enums.count(t.record)) {
                Die(file.path.string() + ":" + std::to_string(f.line) + ": field " + f.name + ": enumeration values travel in int fields, not as " + t.record);
            }
            if (!records.count(t.record)) {
                Die(file.path.string() + ":" + std::to_string(f.line) + ": field " + f.name + ": unknown record " + t.record + " (include its file)");
            }
        }
        if (t.a) checkType(*t.a, f);
        if (t.b) checkType(*t.b, f);
    };
    for (const Struct& s : file.structs) {
        for (const Field& f : s.fields) checkType(*f.type, f);
    }
}

// ---------------------------------------------------------------------------------------
// C++ names and types

const std::set<std::string>& CppReserved() {
    static const std::set<std::string> words = {
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
        "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
        "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
        "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
        "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
        "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
        "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
        "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
        "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
        // members of the record base and names the generated code uses
        "WriteTo", "ReadFrom", "Display", "Info", "WriteJson", "ReadJson", "TarsStruct", "tars", "tamsel", "std",
        "os", "is", "out", "in", "level", "nlohmann",
    };
    return words;
}

// The accessor name of a field: the field name, with "_" added for C++ keywords and clashes.
std::string Accessor(const std::string& field, const std::string& record) {
    if (CppReserved().count(field) || field == record) return field + "_";
    return field;
}
std::string Member(const std::string& field, const std::string& record) { return Accessor(field, record) + "_"; }
std::string EnumConstant(const std::string& name) { return CppReserved().count(name) ? name + "_" : name; }

std::string Qualified(const std::string& record) { return "::tamsel::" + record; }

std::string ElemType(const Type& t);

std::string ContainerType(const Type& t) {
    if (t.kind == Type::List) return "std::vector<" + ElemType(*t.a) + ">";
    return "std::map<" + ElemType(*t.a) + ", " + ElemType(*t.b) + ">";
}

std::string ElemType(const Type& t) {
    switch (t.kind) {
        case Type::Bool: return "bool";
        case Type::Int32: return "int32_t";
        case Type::Int64: return "int64_t";
        case Type::Float: return "float";
        case Type::Double: return "double";
        case Type::String: return "std::string";
        case Type::Record: return "std::shared_ptr<" + Qualified(t.record) + ">";
        case Type::List:
        case Type::Map: return "std::shared_ptr<" + ContainerType(t) + ">";
    }
    return "";
}

std::string FieldType(const Type& t) { return t.kind == Type::String ? "std::optional<std::string>" : ElemType(t); }

bool IsScalar(const Type& t) { return t.kind <= Type::Double; }

std::string TypeWord(const Type& t) {
    switch (t.kind) {
        case Type::Bool: return "bool";
        case Type::Int32: return "int32";
        case Type::Int64: return "int64";
        case Type::Float: return "float";
        case Type::Double: return "double";
        case Type::String: return "string";
        case Type::Record: return t.record;
        case Type::List: return "list of " + TypeWord(*t.a);
        case Type::Map: {
            // A map of maps is written as the tables write it: map int32 to (map int32 to SeatUser).
            const std::string value = TypeWord(*t.b);
            return "map " + TypeWord(*t.a) + " to " + (t.b->kind == Type::Map ? "(" + value + ")" : value);
        }
    }
    return "";
}

std::string StartJson(const Field& f) {
    if (!f.startJson.empty()) return f.startJson;
    switch (f.type->kind) {
        case Type::Bool: return "false";
        case Type::Int32:
        case Type::Int64: return "0";
        case Type::Float:
        case Type::Double: return "0.0";
        case Type::String: return "\"\"";
        default: return "null";
    }
}

std::string CString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Domain(const std::string& rel) {
    const size_t slash = rel.find('/');
    return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

// ---------------------------------------------------------------------------------------
// Code emitters (each recursive over the type tree)

class Code {
public:
    std::string text;
    int id = 0;
    std::string Var(const char* base) { return base + std::to_string(id++); }
    void Line(int indent, const std::string& s) {
        text.append(static_cast<size_t>(indent) * 4, ' ');
        text += s;
        text += '\n';
    }
};

// Writes `expr` (a value of type t) at `tag`. `field`: expr is a field (none writes nothing
// for strings, records and lists); otherwise an element, which the reader requires, so a none
// element writes the empty value of its type.
void EmitWrite(Code& c, int ind, const Type& t, const std::string& expr, const std::string& tag, bool field) {
    switch (t.kind) {
        case Type::Bool: c.Line(ind, "os.WriteBool(" + expr + ", " + tag + ");"); return;
        case Type::Int32: c.Line(ind, "os.WriteInt32(" + expr + ", " + tag + ");"); return;
        case Type::Int64: c.Line(ind, "os.WriteInt64(" + expr + ", " + tag + ");"); return;
        case Type::Float: c.Line(ind, "os.WriteFloat(" + expr + ", " + tag + ");"); return;
        case Type::Double: c.Line(ind, "os.WriteDouble(" + expr + ", " + tag + ");"); return;
        case Type::String:
            if (field) {
                c.Line(ind, "if (" + expr + ") os.WriteString(*" + expr + ", " + tag + ");");
            } else {
                c.Line(ind, "os.WriteString(" + expr + ", " + tag + ");");
            }
            return;
        case Type::Record:
            if (field) {
                c.Line(ind, "if (" + expr + ") os.WriteStruct(*" + expr + ", " + tag + ");");
            } else {
                c.Line(ind, "if (" + expr + ") {");
                c.Line(ind + 1, "os.WriteStruct(*" + expr + ", " + tag + ");");
                c.Line(ind, "} else {");
                c.Line(ind + 1, "os.WriteStructBegin(" + tag + ");");
                c.Line(ind + 1, "os.WriteStructEnd();");
                c.Line(ind, "}");
            }
            return;
        case Type::List: {
            const std::string e = c.Var("e");
            c.Line(ind, "if (" + expr + ") {");
            c.Line(ind + 1, "os.WriteListBegin(" + expr + "->size(), " + tag + ");");
            c.Line(ind + 1, "for (const auto& " + e + " : *" + expr + ") {");
            EmitWrite(c, ind + 2, *t.a, e, "0", false);
            c.Line(ind + 1, "}");
            if (field) {
                c.Line(ind, "}");
            } else {
                c.Line(ind, "} else {");
                c.Line(ind + 1, "os.WriteListBegin(0, " + tag + ");");
                c.Line(ind, "}");
            }
            return;
        }
        case Type::Map: {
            // A none map writes what an empty map writes.
            const std::string k = c.Var("k"), v = c.Var("v");
            c.Line(ind, "if (" + expr + ") {");
            c.Line(ind + 1, "os.WriteMapBegin(" + expr + "->size(), " + tag + ");");
            c.Line(ind + 1, "for (const auto& [" + k + ", " + v + "] : *" + expr + ") {");
            EmitWrite(c, ind + 2, *t.a, k, "0", false);
            EmitWrite(c, ind + 2, *t.b, v, "1", false);
            c.Line(ind + 1, "}");
            c.Line(ind, "} else {");
            c.Line(ind + 1, "os.WriteMapBegin(0, " + tag + ");");
            c.Line(ind, "}");
            return;
        }
    }
}

// Reads the value whose head has just been found into `target`; reading builds new values.
void EmitRead(Code& c, int ind, const Type& t, const std::string& target, bool field) {
    switch (t.kind) {
        case Type::Bool: c.Line(ind, target + " = is.ReadBool();"); return;
        case Type::Int32: c.Line(ind, target + " = is.ReadInt32();"); return;
        case Type::Int64: c.Line(ind, target + " = is.ReadInt64();"); return;
        case Type::Float: c.Line(ind, target + " = is.ReadFloat();"); return;
        case Type::Double: c.Line(ind, target + " = is.ReadDouble();"); return;
        case Type::String:
            if (field) {
                c.Line(ind, "if (!" + target + ") " + target + ".emplace();");
                c.Line(ind, "is.ReadString(*" + target + ");");
            } else {
                c.Line(ind, "is.ReadString(" + target + ");");
            }
            return;
        case Type::Record: {
            const std::string v = c.Var("r");
            c.Line(ind, "auto " + v + " = std::make_shared<" + Qualified(t.record) + ">();");
            c.Line(ind, "is.ReadStruct(*" + v + ");");
            c.Line(ind, target + " = std::move(" + v + ");");
            return;
        }
        case Type::List: {
            const std::string v = c.Var("l"), n = c.Var("n"), i = c.Var("i"), e = c.Var("e");
            c.Line(ind, "auto " + v + " = std::make_shared<" + ContainerType(t) + ">();");
            c.Line(ind, "const size_t " + n + " = is.ReadListBegin();");
            c.Line(ind, v + "->reserve(is.ReserveHint(" + n + "));");
            c.Line(ind, "for (size_t " + i + " = 0; " + i + " < " + n + "; ++" + i + ") {");
            c.Line(ind + 1, "is.Require(0);");
            c.Line(ind + 1, ElemType(*t.a) + " " + e + "{};");
            EmitRead(c, ind + 1, *t.a, e, false);
            c.Line(ind + 1, v + "->push_back(std::move(" + e + "));");
            c.Line(ind, "}");
            c.Line(ind, "is.ReadListEnd();");
            c.Line(ind, target + " = std::move(" + v + ");");
            return;
        }
        case Type::Map: {
            const std::string v = c.Var("m"), n = c.Var("n"), i = c.Var("i"), k = c.Var("k"), w = c.Var("w");
            c.Line(ind, "auto " + v + " = std::make_shared<" + ContainerType(t) + ">();");
            c.Line(ind, "const size_t " + n + " = is.ReadMapBegin();");
            c.Line(ind, "for (size_t " + i + " = 0; " + i + " < " + n + "; ++" + i + ") {");
            c.Line(ind + 1, "is.Require(0);");
            c.Line(ind + 1, ElemType(*t.a) + " " + k + "{};");
            EmitRead(c, ind + 1, *t.a, k, false);
            c.Line(ind + 1, "is.Require(1);");
            c.Line(ind + 1, ElemType(*t.b) + " " + w + "{};");
            EmitRead(c, ind + 1, *t.b, w, false);
            c.Line(ind + 1, v + "->insert_or_assign(std::move(" + k + "), std::move(" + w + "));");
            c.Line(ind, "}");
            c.Line(ind, "is.ReadMapEnd();");
            c.Line(ind, target + " = std::move(" + v + ");");
            return;
        }
    }
}

std::string LevelPlus(const std::string& level, int add) { return add ? "(" + level + " + " + std::to_string(add) + ")" : level; }

void EmitDisplay(Code& c, int ind, const Type& t, const std::string& expr, const std::string& name, const std::string& level) {
    const std::string args = "out, " + level + ", " + name + ", ";
    switch (t.kind) {
        case Type::Bool: c.Line(ind, "tars::display::Bool(" + args + expr + ");"); return;
        case Type::Int32:
        case Type::Int64: c.Line(ind, "tars::display::Int(" + args + expr + ");"); return;
        case Type::Float: c.Line(ind, "tars::display::Float(" + args + expr + ");"); return;
        case Type::Double: c.Line(ind, "tars::display::Double(" + args + expr + ");"); return;
        case Type::String: c.Line(ind, "tars::display::String(" + args + expr + ");"); return;
        case Type::Record: c.Line(ind, "tars::display::Struct(" + args + expr + ".get());"); return;
        case Type::List: {
            // Every element is an entry of its own under the list's name; empty lists write nothing.
            const std::string e = c.Var("e");
            c.Line(ind, "if (!" + expr + ") {");
            c.Line(ind + 1, "tars::display::Null(out, " + level + ", " + name + ");");
            c.Line(ind, "} else {");
            c.Line(ind + 1, "for (const auto& " + e + " : *" + expr + ") {");
            EmitDisplay(c, ind + 2, *t.a, e, name, level);
            c.Line(ind + 1, "}");
            c.Line(ind, "}");
            return;
        }
        case Type::Map: {
            const std::string k = c.Var("k"), v = c.Var("v");
            const std::string inner = LevelPlus(level, 2);
            c.Line(ind, "if (!" + expr + ") {");
            c.Line(ind + 1, "tars::display::Null(out, " + level + ", " + name + ");");
            c.Line(ind, "} else if (tars::display::MapBegin(out, " + level + ", " + name + ", " + expr + "->size())) {");
            c.Line(ind + 1, "for (const auto& [" + k + ", " + v + "] : *" + expr + ") {");
            c.Line(ind + 2, "tars::display::MapEntryBegin(out, " + level + ");");
            EmitDisplay(c, ind + 2, *t.a, k, "nullptr", inner);
            EmitDisplay(c, ind + 2, *t.b, v, "nullptr", inner);
            c.Line(ind + 2, "tars::display::MapEntryEnd(out, " + level + ");");
            c.Line(ind + 1, "}");
            c.Line(ind + 1, "tars::display::MapEnd(out, " + level + ");");
            c.Line(ind, "}");
            return;
        }
    }
}

void EmitJsonWrite(Code& c, int ind, const Type& t, const std::string& expr) {
    switch (t.kind) {
        case Type::Bool: c.Line(ind, "out.Bool(" + expr + ");"); return;
        case Type::Int32:
        case Type::Int64: c.Line(ind, "out.Int(" + expr + ");"); return;
        case Type::Float: c.Line(ind, "out.Float(" + expr + ");"); return;
        case Type::Double: c.Line(ind, "out.Double(" + expr + ");"); return;
        case Type::String: c.Line(ind, "out.String(" + expr + ");"); return;
        case Type::Record:
            c.Line(ind, "if (" + expr + ") {");
            c.Line(ind + 1, expr + "->WriteJson(out);");
            c.Line(ind, "} else {");
            c.Line(ind + 1, "out.Null();");
            c.Line(ind, "}");
            return;
        case Type::List: {
            const std::string e = c.Var("e");
            c.Line(ind, "if (!" + expr + ") {");
            c.Line(ind + 1, "out.Null();");
            c.Line(ind, "} else {");
            c.Line(ind + 1, "out.BeginArray();");
            c.Line(ind + 1, "for (const auto& " + e + " : *" + expr + ") {");
            EmitJsonWrite(c, ind + 2, *t.a, e);
            c.Line(ind + 1, "}");
            c.Line(ind + 1, "out.EndArray();");
            c.Line(ind, "}");
            return;
        }
        case Type::Map: {
            const std::string k = c.Var("k"), v = c.Var("v");
            c.Line(ind, "if (!" + expr + ") {");
            c.Line(ind + 1, "out.Null();");
            c.Line(ind, "} else {");
            c.Line(ind + 1, "out.BeginObject();");
            c.Line(ind + 1, "for (const auto& [" + k + ", " + v + "] : *" + expr + ") {");
            c.Line(ind + 2, t.a->kind == Type::String ? "out.Key(" + k + ");" : "out.Key(std::to_string(" + k + "));");
            EmitJsonWrite(c, ind + 2, *t.b, v);
            c.Line(ind + 1, "}");
            c.Line(ind + 1, "out.EndObject();");
            c.Line(ind, "}");
            return;
        }
    }
}

void EmitJsonRead(Code& c, int ind, const Type& t, const std::string& json, const std::string& target, const std::string& what, bool field) {
    switch (t.kind) {
        case Type::Bool: c.Line(ind, target + " = tars::JsonBool(" + json + ", " + what + ");"); return;
        case Type::Int32: c.Line(ind, target + " = tars::JsonInt32(" + json + ", " + what + ");"); return;
        case Type::Int64: c.Line(ind, target + " = tars::JsonInt64(" + json + ", " + what + ");"); return;
        case Type::Float: c.Line(ind, target + " = tars::JsonFloat(" + json + ", " + what + ");"); return;
        case Type::Double: c.Line(ind, target + " = tars::JsonDouble(" + json + ", " + what + ");"); return;
        case Type::String:
            if (field) {
                c.Line(ind, "if (tars::JsonIsNull(" + json + ")) {");
                c.Line(ind + 1, target + ".reset();");
                c.Line(ind, "} else {");
                c.Line(ind + 1, target + " = tars::JsonString(" + json + ", " + what + ");");
                c.Line(ind, "}");
            } else {
                c.Line(ind, target + " = tars::JsonString(" + json + ", " + what + ");");
            }
            return;
        case Type::Record: {
            const std::string v = c.Var("r");
            c.Line(ind, "if (tars::JsonIsNull(" + json + ")) {");
            c.Line(ind + 1, target + " = nullptr;");
            c.Line(ind, "} else {");
            c.Line(ind + 1, "auto " + v + " = std::make_shared<" + Qualified(t.record) + ">();");
            c.Line(ind + 1, v + "->ReadJson(" + json + ");");
            c.Line(ind + 1, target + " = std::move(" + v + ");");
            c.Line(ind, "}");
            return;
        }
        case Type::List: {
            const std::string v = c.Var("l"), n = c.Var("n"), i = c.Var("i"), e = c.Var("e"), j = c.Var("j");
            c.Line(ind, "if (tars::JsonIsNull(" + json + ")) {");
            c.Line(ind + 1, target + " = nullptr;");
            c.Line(ind, "} else {");
            c.Line(ind + 1, "auto " + v + " = std::make_shared<" + ContainerType(t) + ">();");
            c.Line(ind + 1, "const size_t " + n + " = tars::JsonArraySize(" + json + ", " + what + ");");
            c.Line(ind + 1, v + "->reserve(" + n + ");");
            c.Line(ind + 1, "for (size_t " + i + " = 0; " + i + " < " + n + "; ++" + i + ") {");
            c.Line(ind + 2, "const nlohmann::json& " + j + " = tars::JsonArrayAt(" + json + ", " + i + ");");
            c.Line(ind + 2, ElemType(*t.a) + " " + e + "{};");
            EmitJsonRead(c, ind + 2, *t.a, j, e, what, false);
            c.Line(ind + 2, v + "->push_back(std::move(" + e + "));");
            c.Line(ind + 1, "}");
            c.Line(ind + 1, target + " = std::move(" + v + ");");
            c.Line(ind, "}");
            return;
        }
        case Type::Map: {
            const std::string v = c.Var("m"), k = c.Var("k"), j = c.Var("j"), key = c.Var("key"), w = c.Var("w");
            std::string keyExpr;
            switch (t.a->kind) {
                case Type::Int32: keyExpr = "tars::JsonKeyInt32(" + k + ", " + what + ")"; break;
                case Type::Int64: keyExpr = "tars::JsonKeyInt64(" + k + ", " + what + ")"; break;
                default: keyExpr = "std::string(" + k + ")"; break;
            }
            c.Line(ind, "if (tars::JsonIsNull(" + json + ")) {");
            c.Line(ind + 1, target + " = nullptr;");
            c.Line(ind, "} else {");
            c.Line(ind + 1, "auto " + v + " = std::make_shared<" + ContainerType(t) + ">();");
            c.Line(ind + 1, "tars::JsonForEachMember(" + json + ", " + what + ", [&](std::string_view " + k + ", const nlohmann::json& " + j + ") {");
            c.Line(ind + 2, ElemType(*t.a) + " " + key + " = " + keyExpr + ";");
            c.Line(ind + 2, ElemType(*t.b) + " " + w + "{};");
            EmitJsonRead(c, ind + 2, *t.b, j, w, what, false);
            c.Line(ind + 2, v + "->insert_or_assign(std::move(" + key + "), std::move(" + w + "));");
            c.Line(ind + 1, "});");
            c.Line(ind + 1, target + " = std::move(" + v + ");");
            c.Line(ind, "}");
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Files

std::string Notice(const IdlFile& f, const std::string& prefix) {
    return "// Generated by tarsgen from " + prefix + "/" + f.rel + ".tars. Do not edit: change the IDL file and rebuild.\n";
}

std::string HeaderPath(const std::string& prefix, const std::string& rel) { return prefix + "/" + rel + ".h"; }

std::string GenerateHeader(const IdlFile& f, const std::string& prefix) {
    Code c;
    c.text = Notice(f, prefix);
    c.Line(0, "#pragma once");
    c.Line(0, "");
    for (const char* h : {"<cstddef>", "<cstdint>", "<map>", "<memory>", "<optional>", "<string>", "<vector>"}) {
        c.Line(0, std::string("#include ") + h);
    }
    c.Line(0, "");
    c.Line(0, "#include \"platform/tars/Descriptor.h\"");
    c.Line(0, "#include \"platform/tars/TarsStruct.h\"");
    for (const std::string& inc : f.includes) c.Line(0, "#include \"" + HeaderPath(prefix, inc) + "\"");
    c.Line(0, "");
    c.Line(0, "namespace tamsel {");
    c.Line(0, "");
    for (const Struct& s : f.structs) c.Line(0, "class " + s.name + ";");
    if (!f.structs.empty()) c.Line(0, "");

    for (const Enum& e : f.enums) {
        for (const std::string& line : e.comment) c.Line(0, "// " + line);
        c.Line(0, "struct " + e.name + " final {");
        for (const EnumMember& m : e.members) {
            c.Line(1, "static constexpr int32_t " + EnumConstant(m.name) + " = " +
                          (m.value == INT32_MIN ? std::string("INT32_MIN") : std::to_string(m.value)) + ";");
        }
        c.Line(1, "// The name of the first member with this value; null when no member has it.");
        c.Line(1, "static const char* Name(int32_t value);");
        c.Line(1, "static const tars::EnumInfo& Info();");
        c.Line(0, "};");
        c.Line(0, "");
    }

    for (const Struct& s : f.structs) {
        for (const std::string& line : s.comment) c.Line(0, "// " + line);
        c.Line(0, "class " + s.name + " final : public TarsStruct {");
        c.Line(0, "public:");
        c.Line(1, s.name + "() = default;");
        c.Line(0, "");
        c.Line(1, "void WriteTo(tars::OutputStream& os) const override;");
        c.Line(1, "void ReadFrom(tars::InputStream& is) override;");
        c.Line(1, "void Display(std::string& out, int level) const override;");
        c.Line(1, "const tars::RecordInfo* Info() const override;");
        c.Line(1, "void WriteJson(tars::JsonWriter& out) const override;");
        c.Line(1, "void ReadJson(const nlohmann::json& in) override;");
        if (!s.fields.empty()) c.Line(0, "");
        for (const Field& fd : s.fields) {
            const std::string acc = Accessor(fd.name, s.name), mem = Member(fd.name, s.name), type = FieldType(*fd.type);
            c.Line(1, "// " + std::to_string(fd.tag) + " " + fd.name + ": " + TypeWord(*fd.type));
            if (IsScalar(*fd.type)) {
                c.Line(1, type + " " + acc + "() const { return " + mem + "; }");
                c.Line(1, "void " + acc + "(" + type + " value) { " + mem + " = value; }");
            } else {
                c.Line(1, "const " + type + "& " + acc + "() const { return " + mem + "; }");
                c.Line(1, "void " + acc + "(" + type + " value) { " + mem + " = std::move(value); }");
            }
        }
        if (!s.fields.empty()) {
            c.Line(0, "");
            c.Line(0, "private:");
        }
        for (const Field& fd : s.fields) {
            std::string init;
            if (!fd.start.empty()) {
                init = " = " + fd.start;
            } else {
                switch (fd.type->kind) {
                    case Type::Bool: init = " = false"; break;
                    case Type::Int32:
                    case Type::Int64: init = " = 0"; break;
                    case Type::Float: init = " = 0.0f"; break;
                    case Type::Double: init = " = 0.0"; break;
                    case Type::String: init = " = std::string()"; break;
                    default: break;
                }
            }
            c.Line(1, FieldType(*fd.type) + " " + Member(fd.name, s.name) + init + ";");
        }
        c.Line(0, "};");
        c.Line(0, "");
    }
    c.Line(0, "}  // namespace tamsel");
    return c.text;
}

std::string GenerateSource(const IdlFile& f, const std::string& prefix) {
    Code c;
    c.text = Notice(f, prefix);
    c.Line(0, "#include \"" + HeaderPath(prefix, f.rel) + "\"");
    c.Line(0, "");
    c.Line(0, "#include <string_view>");
    c.Line(0, "#include <utility>");
    c.Line(0, "");
    c.Line(0, "#include \"platform/tars/Display.h\"");
    c.Line(0, "#include \"platform/tars/Json.h\"");
    c.Line(0, "");
    c.Line(0, "namespace tamsel {");
    c.Line(0, "");
    const std::string domain = CString(Domain(f.rel));

    // Descriptor tables: constant data.
    c.Line(0, "namespace {");
    for (const Struct& s : f.structs) {
        if (!s.fields.empty()) {
            c.Line(0, "constexpr tars::FieldInfo kFields" + s.name + "[] = {");
            for (const Field& fd : s.fields) {
                c.Line(1, "{" + std::to_string(fd.tag) + ", " + CString(fd.name) + ", " + CString(TypeWord(*fd.type)) + ", " + CString(StartJson(fd)) + "},");
            }
            c.Line(0, "};");
        }
        c.Line(0, "std::shared_ptr<TarsStruct> Create" + s.name + "() { return std::make_shared<" + s.name + ">(); }");
    }
    for (const Enum& e : f.enums) {
        if (e.members.empty()) continue;
        c.Line(0, "constexpr tars::EnumMember kMembers" + e.name + "[] = {");
        for (const EnumMember& m : e.members) c.Line(1, "{" + CString(m.name) + ", " + std::to_string(m.value) + "},");
        c.Line(0, "};");
    }
    c.Line(0, "}  // namespace");
    c.Line(0, "");
    c.Line(0, "namespace generated {");
    for (const Struct& s : f.structs) {
        const std::string fields = s.fields.empty() ? "nullptr" : "kFields" + s.name;
        c.Line(0, "extern const tars::RecordInfo kRecord" + s.name + ";");
        c.Line(0, "const tars::RecordInfo kRecord" + s.name + " = {" + CString(s.name) + ", " + domain + ", " + fields + ", " +
                      std::to_string(s.fields.size()) + ", &Create" + s.name + "};");
    }
    for (const Enum& e : f.enums) {
        const std::string members = e.members.empty() ? "nullptr" : "kMembers" + e.name;
        c.Line(0, "extern const tars::EnumInfo kEnum" + e.name + ";");
        c.Line(0, "const tars::EnumInfo kEnum" + e.name + " = {" + CString(e.name) + ", " + domain + ", " + members + ", " +
                      std::to_string(e.members.size()) + "};");
    }
    c.Line(0, "}  // namespace generated");
    c.Line(0, "");

    for (const Enum& e : f.enums) {
        c.Line(0, "const char* " + e.name + "::Name(int32_t value) {");
        c.Line(1, "switch (value) {");
        std::set<int64_t> seen;
        for (const EnumMember& m : e.members) {
            if (!seen.insert(m.value).second) continue;
            c.Line(2, "case " + (m.value == INT32_MIN ? std::string("INT32_MIN") : std::to_string(m.value)) + ": return " + CString(m.name) + ";");
        }
        c.Line(2, "default: return nullptr;");
        c.Line(1, "}");
        c.Line(0, "}");
        c.Line(0, "");
        c.Line(0, "const tars::EnumInfo& " + e.name + "::Info() { return generated::kEnum" + e.name + "; }");
        c.Line(0, "");
    }

    for (const Struct& s : f.structs) {
        const std::string& n = s.name;
        c.Line(0, "const tars::RecordInfo* " + n + "::Info() const { return &generated::kRecord" + n + "; }");
        c.Line(0, "");

        c.Line(0, "void " + n + "::WriteTo(tars::OutputStream& " + (s.fields.empty() ? "" : "os") + ") const {");
        for (const Field& fd : s.fields) EmitWrite(c, 1, *fd.type, Member(fd.name, n), std::to_string(fd.tag), true);
        c.Line(0, "}");
        c.Line(0, "");

        c.Line(0, "void " + n + "::ReadFrom(tars::InputStream& " + (s.fields.empty() ? "" : "is") + ") {");
        for (const Field& fd : s.fields) {
            const std::string mem = Member(fd.name, n);
            c.Line(1, "if (is.Find(" + std::to_string(fd.tag) + ")) {");
            EmitRead(c, 2, *fd.type, mem, true);
            switch (fd.type->kind) {
                case Type::Record:
                case Type::List:
                    c.Line(1, "} else {");
                    c.Line(2, mem + " = nullptr;");
                    break;
                case Type::Map:
                    // An absent map reads as an empty map.
                    c.Line(1, "} else {");
                    c.Line(2, mem + " = std::make_shared<" + ContainerType(*fd.type) + ">();");
                    break;
                default: break;
            }
            c.Line(1, "}");
        }
        c.Line(0, "}");
        c.Line(0, "");

        c.Line(0, "void " + n + "::Display(std::string& " + (s.fields.empty() ? "" : "out") + ", int " + (s.fields.empty() ? "" : "level") + ") const {");
        for (const Field& fd : s.fields) EmitDisplay(c, 1, *fd.type, Member(fd.name, n), CString(fd.name), "level");
        c.Line(0, "}");
        c.Line(0, "");

        c.Line(0, "void " + n + "::WriteJson(tars::JsonWriter& out) const {");
        c.Line(1, "out.BeginObject();");
        for (const Field& fd : s.fields) {
            c.Line(1, "out.Key(" + CString(fd.name) + ");");
            EmitJsonWrite(c, 1, *fd.type, Member(fd.name, n));
        }
        c.Line(1, "out.EndObject();");
        c.Line(0, "}");
        c.Line(0, "");

        c.Line(0, "void " + n + "::ReadJson(const nlohmann::json& in) {");
        c.Line(1, "const tars::JsonDepth depth;");
        c.Line(1, "tars::JsonExpectObject(in, " + CString(n) + ");");
        for (const Field& fd : s.fields) {
            c.Line(1, "if (const nlohmann::json* j = tars::JsonMember(in, " + CString(fd.name) + ")) {");
            EmitJsonRead(c, 2, *fd.type, "*j", Member(fd.name, n), CString(n + "." + fd.name), true);
            c.Line(1, "}");
        }
        c.Line(0, "}");
        c.Line(0, "");
    }
    c.Line(0, "}  // namespace tamsel");
    return c.text;
}

std::string GenerateRegistryHeader(const std::string& prefix) {
    std::string ns = prefix;
    std::replace(ns.begin(), ns.end(), '/', '_');
    return "// Generated by tarsgen (registry mode). Do not edit.\n"
           "#pragma once\n"
           "\n"
           "#include <memory>\n"
           "#include <span>\n"
           "#include <string_view>\n"
           "\n"
           "#include \"platform/tars/Descriptor.h\"\n"
           "#include \"platform/tars/TarsStruct.h\"\n"
           "\n"
           "// The registry of every generated record and enumeration of every domain.\n"
           "namespace tamsel::" + ns + " {\n"
           "\n"
           "// Every record, sorted by name.\n"
           "std::span<const tars::RecordInfo* const> AllRecords();\n"
           "// The record of this name, or null.\n"
           "const tars::RecordInfo* FindRecord(std::string_view name);\n"
           "// A new record of this name with its starting values, or null when there is none.\n"
           "std::shared_ptr<TarsStruct> CreateRecord(std::string_view name);\n"
           "// Every enumeration, sorted by name, and the one of this name (or null).\n"
           "std::span<const tars::EnumInfo* const> AllEnums();\n"
           "const tars::EnumInfo* FindEnum(std::string_view name);\n"
           "\n"
           "}  // namespace tamsel::" + ns + "\n";
}

std::string GenerateRegistrySource(const Loader& loader, const std::string& prefix) {
    std::string ns = prefix;
    std::replace(ns.begin(), ns.end(), '/', '_');
    std::map<std::string, std::string> records, enums;  // name -> rel, sorted by name
    for (const auto& [rel, file] : loader.files) {
        for (const Struct& s : file->structs) {
            if (records.count(s.name) || enums.count(s.name)) Die(file->path.string() + ": " + s.name + " is defined twice (also in " + (records.count(s.name) ? records[s.name] : enums[s.name]) + ")");
            records[s.name] = rel;
        }
        for (const Enum& e : file->enums) {
            if (records.count(e.name) || enums.count(e.name)) Die(file->path.string() + ": " + e.name + " is defined twice (also in " + (records.count(e.name) ? records[e.name] : enums[e.name]) + ")");
            enums[e.name] = rel;
        }
    }
    Code c;
    c.text = "// Generated by tarsgen (registry mode) from every IDL file. Do not edit.\n";
    c.Line(0, "#include \"" + prefix + "/Registry.h\"");
    c.Line(0, "");
    c.Line(0, "#include <algorithm>");
    c.Line(0, "#include <cstring>");
    c.Line(0, "");
    c.Line(0, "namespace tamsel::generated {");
    for (const auto& [name, rel] : records) c.Line(0, "extern const tars::RecordInfo kRecord" + name + ";");
    for (const auto& [name, rel] : enums) c.Line(0, "extern const tars::EnumInfo kEnum" + name + ";");
    c.Line(0, "}  // namespace tamsel::generated");
    c.Line(0, "");
    c.Line(0, "namespace tamsel::" + ns + " {");
    c.Line(0, "");
    c.Line(0, "namespace {");
    c.Line(0, "const tars::RecordInfo* const kRecords[] = {");
    for (const auto& [name, rel] : records) c.Line(1, "&generated::kRecord" + name + ",");
    if (records.empty()) c.Line(1, "nullptr,");
    c.Line(0, "};");
    c.Line(0, "const tars::EnumInfo* const kEnums[] = {");
    for (const auto& [name, rel] : enums) c.Line(1, "&generated::kEnum" + name + ",");
    if (enums.empty()) c.Line(1, "nullptr,");
    c.Line(0, "};");
    c.Line(0, "constexpr size_t kRecordCount = " + std::to_string(records.size()) + ";");
    c.Line(0, "constexpr size_t kEnumCount = " + std::to_string(enums.size()) + ";");
    c.Line(0, "");
    c.Line(0, "template <typename T>");
    c.Line(0, "const T* Lookup(std::span<const T* const> all, std::string_view name) {");
    c.Line(1, "const auto it = std::lower_bound(all.begin(), all.end(), name, [](const T* a, std::string_view n) { return std::string_view(a->name) < n; });");
    c.Line(1, "return it != all.end() && std::string_view((*it)->name) == name ? *it : nullptr;");
    c.Line(0, "}");
    c.Line(0, "}  // namespace");
    c.Line(0, "");
    c.Line(0, "std::span<const tars::RecordInfo* const> AllRecords() { return {kRecords, kRecordCount}; }");
    c.Line(0, "const tars::RecordInfo* FindRecord(std::string_view name) { return Lookup(AllRecords(), name); }");
    c.Line(0, "std::shared_ptr<TarsStruct> CreateRecord(std::string_view name) {");
    c.Line(1, "const tars::RecordInfo* info = FindRecord(name);");
    c.Line(1, "return info ? info->create() : nullptr;");
    c.Line(0, "}");
    c.Line(0, "std::span<const tars::EnumInfo* const> AllEnums() { return {kEnums, kEnumCount}; }");
    c.Line(0, "const tars::EnumInfo* FindEnum(std::string_view name) { return Lookup(AllEnums(), name); }");
    c.Line(0, "");
    c.Line(0, "}  // namespace tamsel::" + ns);
    return c.text;
}

void WriteIfChanged(const fs::path& path, const std::string& content) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream ss;
            ss << in.rdbuf();
            if (ss.str() == content) return;
        }
    }
    fs::create_directories(path.parent_path());
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        if (!out) Die("cannot write " + tmp.string());
        out << content;
        if (!out) Die("cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

int Usage() {
    std::cerr << "usage: tarsgen --root DIR --out DIR [--prefix P] [--depfile FILE] FILE.tars\n"
                 "       tarsgen --root DIR --out DIR [--prefix P] --registry FILE.tars...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path root, out, depfile;
    std::string prefix = "protocol";
    bool registry = false;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) std::exit(Usage());
            return argv[++i];
        };
        if (a == "--root") {
            root = value();
        } else if (a == "--out") {
            out = value();
        } else if (a == "--prefix") {
            prefix = value();
        } else if (a == "--depfile") {
            depfile = value();
        } else if (a == "--registry") {
            registry = true;
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            inputs.emplace_back(a);
        }
    }
    if (root.empty() || out.empty() || inputs.empty() || (!registry && inputs.size() != 1)) return Usage();

    Loader loader;
    loader.root = fs::weakly_canonical(fs::absolute(root));
    if (registry) {
        for (const fs::path& in : inputs) Check(loader, loader.Load(in));
        const fs::path dir = out / prefix;
        WriteIfChanged(dir / "Registry.h", GenerateRegistryHeader(prefix));
        WriteIfChanged(dir / "Registry.cpp", GenerateRegistrySource(loader, prefix));
        return 0;
    }

    const IdlFile& file = loader.Load(inputs[0]);
    Check(loader, file);
    const fs::path header = out / prefix / (file.rel + ".h");
    WriteIfChanged(header, GenerateHeader(file, prefix));
    WriteIfChanged(out / prefix / (file.rel + ".cpp"), GenerateSource(file, prefix));
    if (!depfile.empty()) {
        std::set<std::string> deps;
        loader.Closure(file.rel, deps);
        std::string text = fs::absolute(header).string() + ":";
        text += " " + file.path.string();
        for (const std::string& rel : deps) text += " " + loader.files.at(rel)->path.string();
        WriteIfChanged(depfile, text + "\n");
    }
    return 0;
}
