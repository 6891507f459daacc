// The record tables of the registry's descriptors, in the form of the transcribed tables.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/tars/Descriptor.h"
#include "protocol/Registry.h"
#include "tests/protocol/schema.h"

namespace recordtables {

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

}  // namespace recordtables
