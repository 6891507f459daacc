// Writes the generated seeds of the record fuzz targets: for every record of
// RecordSelector.h, filled with sample values (every field set, nested records three levels
// deep, one element per list and map), its selector and bare encoding ("gen-NAME-b"), its
// selector and wrapped encoding ("gen-NAME-w") into the record corpus, and its selector and
// JSON form ("gen-NAME") into the json_record corpus. Earlier "gen-" files are removed first,
// so a renamed record leaves no stale seed. Run it again when records or the selector change:
//
//   cmake --build build/asan --target make_record_seeds
//   build/asan/bin/make_record_seeds tests/fuzz/corpus/record tests/fuzz/corpus/json_record
//
// With --check first (ctest runs it as fuzz.seeds.record) it writes nothing and fails unless
// every record has its generated seeds and every seed named for a record ("gen-NAME...",
// "seed-NAME-...") selects that record: a selector or record list that moved on makes the kept
// seeds fuzz other records than they were made for.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/tars/Errors.h"
#include "platform/tars/TarsStruct.h"
#include "tests/fuzz/RecordSelector.h"

namespace {

using nlohmann::json;
using tamsel::tars::RecordInfo;

constexpr int kDepth = 3;

const RecordInfo* RecordNamed(std::string_view name) {
    for (const auto* info : tamsel::fuzz::FuzzRecords()) {
        if (name == info->name) return info;
    }
    return nullptr;
}

json Fill(const RecordInfo& info, int depth);

// A sample value of a field's type word ("int32", "list of Tag", "map int64 to (map ...)").
json Sample(std::string_view type, int depth) {
    if (type.starts_with("(") && type.ends_with(")")) type = type.substr(1, type.size() - 2);
    if (type.starts_with("list of ")) {
        if (depth >= kDepth) return json::array();
        return json::array({Sample(type.substr(8), depth + 1)});
    }
    if (type.starts_with("map ")) {
        const size_t to = type.find(" to ");
        const std::string_view key = type.substr(4, to - 4);
        if (depth >= kDepth) return json::object();
        return json{{key == "string" ? "k" : "3", Sample(type.substr(to + 4), depth + 1)}};
    }
    if (type == "bool") return true;
    if (type == "float" || type == "double") return 1.5;
    if (type == "string") return "s\u00e9";
    if (const RecordInfo* record = RecordNamed(type))
        return depth >= kDepth ? json::object() : Fill(*record, depth + 1);
    return 7;  // integers and enumerations
}

json Fill(const RecordInfo& info, int depth) {
    json object = json::object();
    for (const auto& field : info.Fields()) object[field.name] = Sample(field.type, depth);
    return object;
}

void Write(const std::filesystem::path& file, const std::array<uint8_t, 2>& selector, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(selector.data()), 2);
    out << bytes;
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The record a seed's file name says it was made for: "gen-NAME", "gen-NAME-b", "seed-NAME-..".
std::string NamedRecord(const std::string& file) {
    for (const char* prefix : {"gen-", "seed-"}) {
        if (!file.starts_with(prefix)) continue;
        const std::string rest = file.substr(std::string_view(prefix).size());
        return rest.substr(0, rest.find('-'));
    }
    return {};
}

int Check(const std::filesystem::path& recordCorpus, const std::filesystem::path& jsonCorpus) {
    namespace fs = std::filesystem;
    int problems = 0;
    for (const auto& folder : {recordCorpus, jsonCorpus}) {
        for (const auto& item : fs::directory_iterator(folder)) {
            const std::string file = item.path().filename().string();
            const std::string named = NamedRecord(file);
            if (named.empty()) continue;
            std::ifstream in(item.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto selection =
                tamsel::fuzz::SelectRecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            if (!selection || named != selection->info->name) {
                std::fprintf(stderr, "make_record_seeds: %s selects %s\n", item.path().c_str(),
                             selection ? selection->info->name : "nothing");
                ++problems;
            }
        }
    }
    for (const auto* info : tamsel::fuzz::FuzzRecords()) {
        const std::string name = std::string("gen-") + info->name;
        for (const auto& seed : {recordCorpus / (name + "-b"), recordCorpus / (name + "-w"), jsonCorpus / name}) {
            if (!fs::exists(seed)) {
                std::fprintf(stderr, "make_record_seeds: %s is missing\n", seed.c_str());
                ++problems;
            }
        }
    }
    if (problems)
        std::fprintf(stderr, "make_record_seeds: %d seeds to regenerate (see make_record_seeds.cpp)\n", problems);
    return problems ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc == 4 && std::string_view(argv[1]) == "--check") return Check(argv[2], argv[3]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_record_seeds [--check] RECORD_CORPUS JSON_RECORD_CORPUS\n");
        return 2;
    }
    const fs::path recordCorpus = argv[1], jsonCorpus = argv[2];
    for (const auto& folder : {recordCorpus, jsonCorpus}) {
        fs::create_directories(folder);
        for (const auto& item : fs::directory_iterator(folder)) {
            if (item.path().filename().string().starts_with("gen-")) fs::remove(item.path());
        }
    }
    const auto& records = tamsel::fuzz::FuzzRecords();
    size_t filled = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const RecordInfo& info = *records[i];
        auto record = info.create();
        try {
            tamsel::tars::FromJson(Fill(info, 0).dump(), *record);
            ++filled;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "make_record_seeds: %s keeps its starting values: %s\n", info.name, e.what());
            record = info.create();
        }
        const std::string name = std::string("gen-") + info.name;
        Write(recordCorpus / (name + "-b"), tamsel::fuzz::RecordSelector(i, false),
              Text(tamsel::tars::EncodeBare(*record)));
        Write(recordCorpus / (name + "-w"), tamsel::fuzz::RecordSelector(i, true),
              Text(tamsel::tars::EncodeWrapped(*record)));
        Write(jsonCorpus / name, tamsel::fuzz::RecordSelector(i, false), tamsel::tars::ToJson(*record));
    }
    std::printf("make_record_seeds: %zu records, %zu filled with sample values\n", records.size(), filled);
    return 0;
}
