// tamsel-tool tables: the configuration table assets (one manager object in the class
// library's binary object serialisation) as JSON and back.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/objstream/Reader.h"
#include "shell/config/TableAsset.h"
#include "tools/tables/TableJson.h"
#include "tools/tables/TableWriter.h"
#include "tools/tamsel-tool/StdStreams.h"
#include "tools/tamsel-tool/ToolCommand.h"

namespace tamsel::tool {
namespace {

// Table assets are converted along two routes. The read and write commands are opposites that meet
// in the typed table: asset bytes to table to JSON, and JSON to table to asset bytes. The graph
// command stops one level lower and prints the stored objects as they are linked, without building
// a table from them. RunTables checks the argument count for the command first, then loads the
// input whole and prints once the conversion has succeeded.
constexpr const char* kUsage =
    "tables read FILE                 a table asset -> the manager as one JSON object\n"
    "  tables write                     the manager's JSON on stdin -> the table asset on stdout\n"
    "  tables graph FILE                a table asset -> its object graph (every string, object and array)";

int Fail(const std::string& command, const std::string& message) {
    std::cerr << "tamsel-tool tables " << command << ": " << message << "\n";
    return 1;
}

// An empty file is a success with no bytes; it is left to the parser to judge. False means the
// file could not be opened or the stream went bad while reading.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

nlohmann::ordered_json ValueJson(const objstream::Value& value) {
    using Kind = objstream::Value::Kind;
    // Null and references are settled by kind first, so the switch on the primitive type sees
    // neither of them.
    if (value.kind() == Kind::Null) return nullptr;
    // The number is the "id" of another entry in the "nodes" list, so links can be followed by
    // hand.
    if (value.kind() == Kind::Reference) return {{"ref", value.id()}};
    switch (value.type()) {
        case objstream::PrimitiveType::Boolean: return value.AsBoolean();
        case objstream::PrimitiveType::Single: return value.AsSingle();
        case objstream::PrimitiveType::Double: return value.AsDouble();
        // Unsigned types are kept apart from the signed default so that large values stay
        // positive: a UInt64 of 18446744073709551615 would come out as -1 if read as a signed
        // 64-bit number.
        case objstream::PrimitiveType::Byte:
        case objstream::PrimitiveType::UInt16:
        case objstream::PrimitiveType::UInt32:
        case objstream::PrimitiveType::UInt64: return value.AsUnsigned();
        default: return value.AsSigned();
    }
}

// The nodes are printed as a flat list and refer to one another by id. Nothing recurses, so an
// object that is shared, or that leads back to itself, causes neither a copy nor an endless loop.
nlohmann::ordered_json GraphJson(const objstream::Graph& graph) {
    nlohmann::ordered_json nodes = nlohmann::ordered_json::array();
    for (const objstream::Node& node : graph.nodes()) {
        nlohmann::ordered_json n{{"id", node.id}};
        if (node.kind == objstream::NodeKind::String) {
            n["string"] = node.text;
        } else if (node.kind == objstream::NodeKind::Object) {
            n["class"] = node.classInfo->name;
            if (!node.classInfo->library.empty()) n["library"] = node.classInfo->library;
            nlohmann::ordered_json members = nlohmann::ordered_json::object();
            // values[i] belongs to memberNames[i] of the node's class, so the two lists must run
            // in step.
            for (size_t i = 0; i < node.values.size(); ++i)
                members[node.classInfo->memberNames[i]] = ValueJson(node.values[i]);
            n["members"] = std::move(members);
        } else {
            // Whatever is neither a string nor an object is treated as an array, whose values have
            // positions but no names.
            nlohmann::ordered_json elements = nlohmann::ordered_json::array();
            for (const objstream::Value& value : node.values) elements.push_back(ValueJson(value));
            n["elements"] = std::move(elements);
        }
        nodes.push_back(std::move(n));
    }
    return {{"root", graph.rootId}, {"nodes", std::move(nodes)}};
}

int RunTables(const std::vector<std::string>& args) {
    const std::string command = args.empty() ? "" : args[0];
    const bool withFile = command == "read" || command == "graph";
    // The three tests cover a file command without exactly one FILE, a write with extra arguments,
    // and any other command, an empty one included.
    if ((withFile && args.size() != 2) || (command == "write" && args.size() != 1) ||
        (!withFile && command != "write")) {
        std::cerr << "usage: tamsel-tool " << kUsage << "\n";
        return 2;
    }
    if (command == "write") {
        const auto input = ReadStdinBytes();
        if (!input) return Fail(command, "cannot read standard input");
        // The last argument turns exceptions off, so bad text comes back as a discarded value that
        // the next line tests.
        const auto json = nlohmann::ordered_json::parse(input->begin(), input->end(), nullptr, false);
        if (json.is_discarded()) return Fail(command, "standard input is not JSON");
        std::string error;
        const auto table = Tamsel::TableFromJson(json, error);
        if (!table) return Fail(command, error);
        if (!WriteStdoutBytes(Tamsel::WriteTableAsset(*table))) return Fail(command, "cannot write standard output");
        return 0;
    }
    std::vector<uint8_t> bytes;
    if (!ReadFile(args[1], bytes)) return Fail(command, "cannot read " + args[1]);
    if (command == "graph") {
        // objstream::Read throws on malformed input, while ReadTableAsset, used for read below,
        // hands its error back in the result; hence the try here alone.
        try {
            std::cout << GraphJson(objstream::Read(bytes, Tamsel::TableReadOptions())).dump(2) << "\n";
        } catch (const objstream::ReadError& e) {
            return Fail(command, e.what());
        }
        return 0;
    }
    const Tamsel::TableAssetRead read = Tamsel::ReadTableAsset(bytes);
    if (!read.table) return Fail(command, read.error);
    std::cout << Tamsel::TableToJson(*read.table).dump(2) << "\n";
    return 0;
}

const ToolCommand kTables{"tables", kUsage, RunTables};

}  // namespace
}  // namespace tamsel::tool
