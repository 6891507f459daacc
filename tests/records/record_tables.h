// The record tables of the registry's descriptors, in the form of the transcribed tables, and the
// transcribed tables of tests/records/tables/, so that one can be checked against the other.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/tars/Descriptor.h"
#include "protocol/Registry.h"
#include "tests/protocol/schema.h"

namespace recordtables {

inline const char* TablesDir() { return TAMSEL_SOURCE_DIR "/tests/records/tables"; }

// Every record of the registry, its fields as the generated descriptors give them.
inline schema::Schema FromRegistry() {
    schema::Schema all;
    for (const tamsel::tars::RecordInfo* info : tamsel::protocol::AllRecords()) {
        schema::Record& record = all[info->name];
        record.name = info->name;
        for (const tamsel::tars::FieldInfo& f : info->Fields()) {
            std::istringstream ss(f.type);
            std::vector<std::string> words;
            for (std::string w; ss >> w;) words.push_back(w);
            size_t i = 0;
            record.fields.push_back({static_cast<int>(f.tag), f.name, f.type, schema::ParseType(words, i), f.start});
        }
    }
    return all;
}

// The transcribed tables of one domain (tables/<domain>.txt).
inline schema::Schema Transcribed(const std::string& domain) {
    return schema::Load(std::string(TablesDir()) + "/" + domain + ".txt");
}

// The domains that have a table file: every protocol folder but shared.
inline std::vector<std::string> Domains() {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(TablesDir())) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".txt" && stem != "enums") out.push_back(stem);
    }
    return out;
}

}  // namespace recordtables
