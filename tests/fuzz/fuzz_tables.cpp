// Fuzz target for the table asset reader: a stream that reads must write to bytes that read
// back and write the same again; a stream that maps onto a table must survive the table's
// own writer and reader unchanged.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/objstream/Reader.h"
#include "shell/config/TableAsset.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tools/objstream/Writer.h"
#include "tools/tables/TableJson.h"
#include "tools/tables/TableWriter.h"

namespace {

void Broken(const char* what, const char* detail = "") { tamsel::fuzz::Broken("tables", what, detail); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace os = tamsel::objstream;
    os::Graph graph;
    try {
        graph = os::Read(std::span<const uint8_t>(data, size), Tamsel::TableReadOptions());
    } catch (const os::ReadError&) {
        return 0;
    }
    // The first write keeps only what the root reaches; from then on the bytes are stable.
    std::vector<uint8_t> second;
    try {
        second = os::Write(os::Read(os::Write(graph), Tamsel::TableReadOptions()));
        if (os::Write(os::Read(second, Tamsel::TableReadOptions())) != second) {
            Broken("the writer's bytes differ the second time round");
        }
    } catch (const std::exception& e) {
        Broken("a graph that read does not write and read back", e.what());
    }

    std::shared_ptr<Tamsel::ConfigTable> table;
    try {
        table = Tamsel::MapTableGraph(graph);
    } catch (const std::runtime_error&) {
        return 0;
    }
    try {
        const Tamsel::TableAssetRead again = Tamsel::ReadTableAsset(Tamsel::WriteTableAsset(*table));
        if (!again.table) throw std::runtime_error(again.error);
        if (Tamsel::TableToJson(*again.table) != Tamsel::TableToJson(*table)) {
            Broken("the table differs after its own writer and reader");
        }
    } catch (const std::exception& e) {
        Broken("a table that read does not survive its writer", e.what());
    }
    return 0;
}
