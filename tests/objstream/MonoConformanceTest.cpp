// Conformance with the class library's own binary serialiser, run under Mono: a small C#
// program (peer/TablesPeer.cs, in a library of its own name) writes an asset of each table
// class; our reader must read each into what Mono reads back, and our writer's asset of each
// must read back under Mono into the same objects, records shared as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "shell/config/TableAsset.h"
#include "tests/support/JsonTables.h"
#include "tests/support/RunTool.h"
#include "tools/tables/TableJson.h"
#include "tools/tables/TableWriter.h"

namespace Tamsel {
namespace {

namespace fs = std::filesystem;

// Mono's dump of every .txt asset in a folder: file name -> {"table": ..., "shared": N}.
nlohmann::json MonoDump(const fs::path& dir) {
    std::string files;
    for (const auto& entry : fs::directory_iterator(dir)) files += " '" + entry.path().string() + "'";
    const auto run = Testing::RunTool(MONO, "'" + std::string(TABLES_PEER) + "' dump" + files, "");
    EXPECT_EQ(run.code, 0) << run.err;
    return nlohmann::json::parse(run.out);
}

std::vector<uint8_t> FileBytes(const fs::path& path) {
    const std::string bytes = Testing::ReadWholeFile(path);
    return {bytes.begin(), bytes.end()};
}

TEST(MonoConformance, BothWaysForEveryTableClass) {
    const fs::path root = fs::temp_directory_path() / ("tamsel-mono-" + std::to_string(::getpid()));
    const fs::path theirs = root / "theirs", ours = root / "ours";
    fs::remove_all(root);
    fs::create_directories(theirs);
    fs::create_directories(ours);
    const auto written =
        Testing::RunTool(MONO, "'" + std::string(TABLES_PEER) + "' write '" + theirs.string() + "'", "");
    ASSERT_EQ(written.code, 0) << written.err;

    const nlohmann::json mono = MonoDump(theirs);
    std::set<std::string> classes;
    for (const ConfigTableClass& c : ConfigTableClasses()) {
        const std::string file = std::string(c.name) + ".txt";
        SCOPED_TRACE(file);
        ASSERT_TRUE(mono.contains(file));
        const TableAssetRead read = ReadTableAsset(FileBytes(theirs / file));
        ASSERT_TRUE(read.table) << read.error;
        classes.insert(read.table->ClassName());
        const nlohmann::json json = nlohmann::json::parse(TableToJson(*read.table).dump());
        EXPECT_EQ(Testing::TableJsonDifference(json, mono[file]["table"]), "");

        const std::vector<uint8_t> asset = WriteTableAsset(*read.table);
        std::ofstream(ours / file, std::ios::binary).write(reinterpret_cast<const char*>(asset.data()), asset.size());
        const TableAssetRead again = ReadTableAsset(asset);
        ASSERT_TRUE(again.table) << again.error;
        EXPECT_EQ(TableToJson(*again.table), TableToJson(*read.table));
        EXPECT_EQ(WriteTableAsset(*again.table), asset);
    }
    EXPECT_EQ(classes.size(), 9u);

    const nlohmann::json back = MonoDump(ours);
    for (const auto& [file, dump] : mono.items()) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(back.contains(file));
        EXPECT_EQ(Testing::TableJsonDifference(back[file]["table"], dump["table"]), "");
        EXPECT_EQ(back[file]["shared"], dump["shared"]);  // records held once, as the class library holds them
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace Tamsel
