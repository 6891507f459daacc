// Reading a table asset: the bytes of one manager object in the class library's binary
// object serialisation, mapped onto the manager classes by class and member name.
//
// Classes are matched by their simple name (the library and namespace a writer put in the
// stream are not looked at); only the nine managers, their records, Vector3_Custom and the
// class library's list and dictionary (with what they hold) are read. A record held in both
// `configs` and `configsDic` is one object. Members the classes do not have are ignored; a
// member they have must be in the stream and of its type.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/objstream/Graph.h"
#include "platform/objstream/Reader.h"
#include "shell/config/ConfigTables.h"

namespace Tamsel {

namespace objstream = ::tamsel::objstream;

struct TableAssetRead {
    std::shared_ptr<ConfigTable> table;  // none when the asset was refused
    std::string error;                   // why, with the byte offset for a bad stream
};

TableAssetRead ReadTableAsset(std::span<const uint8_t> bytes);

// The reader's options for table assets: the allow-list and the caps.
const objstream::ReadOptions& TableReadOptions();

// The manager object of a read graph; throws std::runtime_error naming what does not fit.
std::shared_ptr<ConfigTable> MapTableGraph(const objstream::Graph& graph);

}  // namespace Tamsel
