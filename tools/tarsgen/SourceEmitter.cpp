// The source of an IDL file: the typed descriptor tables (which drive the display and JSON
// forms) and each record's fused write and read operations.
#include <set>

#include "tools/tarsgen/Emitters.h"
#include "tools/tarsgen/Names.h"

namespace tarsgen {
namespace {

// A name for a type in descriptor constants: "VRTag_" for a list of Tag.
std::string Mangle(const Type& t) {
    switch (t.kind) {
        case Type::Bool: return "B";
        case Type::Int32: return "I";
        case Type::Int64: return "L";
        case Type::Float: return "F";
        case Type::Double: return "D";
        case Type::String: return "S";
        case Type::Record: return "R" + t.record + "_";
        case Type::List: return "V" + Mangle(*t.a);
        case Type::Map: return "M" + Mangle(*t.a) + Mangle(*t.b);
    }
    return "";
}

// The descriptor constant of a type: the codec's own for scalars.
std::string TypeConst(const Type& t) {
    switch (t.kind) {
        case Type::Bool: return "tars::kTypeBool";
        case Type::Int32: return "tars::kTypeInt32";
        case Type::Int64: return "tars::kTypeInt64";
        case Type::Float: return "tars::kTypeFloat";
        case Type::Double: return "tars::kTypeDouble";
        case Type::String: return "tars::kTypeString";
        default: return "kType" + Mangle(t);
    }
}

// Every record a type names, for the descriptors declared ahead of use.
void RecordsOf(const Type& t, std::set<std::string>& out) {
    if (t.kind == Type::Record) out.insert(t.record);
    if (t.a) RecordsOf(*t.a, out);
    if (t.b) RecordsOf(*t.b, out);
}

// The descriptor constant of a record, list or map type, after those of its parts.
void EmitType(Code& c, const Type& t, std::set<std::string>& done) {
    if (IsScalar(t) || t.kind == Type::String) return;
    const std::string name = TypeConst(t);
    if (!done.insert(name).second) return;
    if (t.a) EmitType(c, *t.a, done);
    if (t.b) EmitType(c, *t.b, done);
    switch (t.kind) {
        case Type::Record:
            c.Line(0, "constexpr tars::TypeInfo " + name + "{tars::Kind::Record, &generated::kRecord" + t.record +
                          ", &tars::kRecordOps<" + Qualified(t.record) + ">, nullptr, nullptr, nullptr};");
            return;
        case Type::List:
            c.Line(0, "constexpr tars::TypeInfo " + name + "{tars::Kind::List, nullptr, nullptr, &" + TypeConst(*t.a) +
                          ", nullptr, &tars::kListOps<" + ElemType(*t.a) + ">};");
            return;
        case Type::Map:
            c.Line(0, "constexpr tars::TypeInfo " + name + "{tars::Kind::Map, nullptr, nullptr, &" + TypeConst(*t.a) +
                          ", &" + TypeConst(*t.b) + ", &tars::kMapOps<" + ElemType(*t.a) + ", " + ElemType(*t.b) +
                          ">};");
            return;
        default: return;
    }
}

}  // namespace

std::string GenerateSource(const IdlFile& f, const std::string& prefix) {
    Code c;
    c.text = Notice(f, prefix);
    c.Line(0, "#include \"" + HeaderPath(prefix, f.rel) + "\"");
    c.Line(0, "");
    c.Line(0, "#include <cstddef>");
    c.Line(0, "");
    c.Line(0, "namespace tamsel {");
    c.Line(0, "");
    const std::string domain = CString(Domain(f.rel));

    // Descriptor tables: constant data. The records' own first, then the types of the fields.
    std::set<std::string> used;
    for (const Struct& s : f.structs) {
        used.insert(s.name);
        for (const Field& fd : s.fields) RecordsOf(*fd.type, used);
    }
    c.Line(0, "namespace generated {");
    for (const std::string& r : used) c.Line(0, "extern const tars::RecordInfo kRecord" + r + ";");
    c.Line(0, "}  // namespace generated");
    c.Line(0, "");
    c.Line(0, "namespace {");
    std::set<std::string> types;
    for (const Struct& s : f.structs) {
        for (const Field& fd : s.fields) EmitType(c, *fd.type, types);
    }
    for (const Struct& s : f.structs) {
        c.Line(0, "std::shared_ptr<TarsStruct> Create" + s.name + "() { return std::make_shared<" + s.name + ">(); }");
        c.Line(0, "void* Self" + s.name + "(const TarsStruct* r) { return const_cast<" + s.name +
                      "*>(static_cast<const " + s.name + "*>(r)); }");
    }
    for (const Enum& e : f.enums) {
        if (e.members.empty()) continue;
        c.Line(0, "constexpr tars::EnumMember kMembers" + e.name + "[] = {");
        for (const EnumMember& m : e.members) c.Line(1, "{" + CString(m.name) + ", " + std::to_string(m.value) + "},");
        c.Line(0, "};");
    }
    c.Line(0, "}  // namespace");
    c.Line(0, "");
    // A field's place in its record: offsetof over a class with virtual operations, which
    // every compiler this builds with supports (its only base is the record base).
    c.Line(0, "#if defined(__GNUC__)");
    c.Line(0, "#pragma GCC diagnostic push");
    c.Line(0, "#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"");
    c.Line(0, "#endif");
    for (const Struct& s : f.structs) {
        if (s.fields.empty()) continue;
        c.Line(0, "const tars::FieldInfo " + s.name + "::kFields[] = {");
        for (const Field& fd : s.fields) {
            c.Line(1, "{" + std::to_string(fd.tag) + ", " + CString(fd.name) + ", " + CString(TypeWord(*fd.type)) +
                          ", " + CString(StartJson(fd)) + ", &" + TypeConst(*fd.type) + ", offsetof(" + s.name + ", " +
                          Member(fd.name, s.name) + ")},");
        }
        c.Line(0, "};");
    }
    c.Line(0, "#if defined(__GNUC__)");
    c.Line(0, "#pragma GCC diagnostic pop");
    c.Line(0, "#endif");
    c.Line(0, "");
    c.Line(0, "namespace generated {");
    for (const Struct& s : f.structs) {
        const std::string fields = s.fields.empty() ? "nullptr" : s.name + "::kFields";
        c.Line(0, "const tars::RecordInfo kRecord" + s.name + " = {" + CString(s.name) + ", " + domain + ", " + fields +
                      ", " + std::to_string(s.fields.size()) + ", &Create" + s.name + ", &Self" + s.name + "};");
    }
    for (const Enum& e : f.enums) {
        const std::string members = e.members.empty() ? "nullptr" : "kMembers" + e.name;
        c.Line(0, "extern const tars::EnumInfo kEnum" + e.name + ";");
        c.Line(0, "const tars::EnumInfo kEnum" + e.name + " = {" + CString(e.name) + ", " + domain + ", " + members +
                      ", " + std::to_string(e.members.size()) + "};");
    }
    c.Line(0, "}  // namespace generated");
    c.Line(0, "");

    for (const Enum& e : f.enums) {
        c.Line(0, "const char* " + e.name + "::Name(int32_t value) {");
        c.Line(1, "switch (value) {");
        std::set<int64_t> seen;
        for (const EnumMember& m : e.members) {
            if (!seen.insert(m.value).second) continue;
            c.Line(2, "case " + (m.value == INT32_MIN ? std::string("INT32_MIN") : std::to_string(m.value)) +
                          ": return " + CString(m.name) + ";");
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
        // One inline write per field (OutputStream::Write): none strings, records and lists
        // write nothing, a none map writes an empty map.
        for (const Field& fd : s.fields)
            c.Line(1, "os.Write(" + std::to_string(fd.tag) + ", " + Member(fd.name, n) + ");");
        c.Line(0, "}");
        c.Line(0, "");

        // One fused find-and-read per field (InputStream::Read): absent records and lists read
        // as none, absent maps as empty maps, absent scalars and strings keep their values.
        c.Line(0, "void " + n + "::ReadFrom(tars::InputStream& " + (s.fields.empty() ? "" : "is") + ") {");
        if (!s.fields.empty()) c.Line(1, "tars::InputStream::Fields in(is);");
        for (const Field& fd : s.fields)
            c.Line(1, "in.Read(" + std::to_string(fd.tag) + ", " + Member(fd.name, n) + ");");
        c.Line(0, "}");
        c.Line(0, "");
    }
    c.Line(0, "}  // namespace tamsel");
    return c.text;
}

}  // namespace tarsgen
