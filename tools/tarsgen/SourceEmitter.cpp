// The source of an IDL file: the descriptor tables and each record's operations.
#include <set>

#include "tools/tarsgen/Emitters.h"
#include "tools/tarsgen/Names.h"

namespace tarsgen {
namespace {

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

}  // namespace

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
        // One inline write per field (OutputStream::Write): none strings, records and lists
        // write nothing, a none map writes an empty map.
        for (const Field& fd : s.fields) c.Line(1, "os.Write(" + std::to_string(fd.tag) + ", " + Member(fd.name, n) + ");");
        c.Line(0, "}");
        c.Line(0, "");

        // One fused find-and-read per field (InputStream::Read): absent records and lists read
        // as none, absent maps as empty maps, absent scalars and strings keep their values.
        c.Line(0, "void " + n + "::ReadFrom(tars::InputStream& " + (s.fields.empty() ? "" : "is") + ") {");
        for (const Field& fd : s.fields) c.Line(1, "is.Read(" + std::to_string(fd.tag) + ", " + Member(fd.name, n) + ");");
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

}  // namespace tarsgen
