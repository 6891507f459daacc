#include "platform/mesh/ShaderPropertyId.h"

#include <deque>
#include <map>

namespace Tamsel::Engine {
namespace {

// Ids count up from 1; names[id - 1] is the name of id (a deque keeps the names in place).
struct IdTable {
    std::map<std::string, int, std::less<>> ids;
    std::deque<std::string> names;
};

IdTable& Table() {
    static IdTable table;
    return table;
}

}  // namespace

int ShaderPropertyId::PropertyToID(std::string_view name) {
    auto& table = Table();
    auto it = table.ids.find(name);
    if (it != table.ids.end()) return it->second;
    table.names.emplace_back(name);
    const int id = static_cast<int>(table.names.size());
    table.ids.emplace(std::string(name), id);
    return id;
}

const std::string* ShaderPropertyId::NameOf(int id) {
    auto& table = Table();
    if (id < 1 || static_cast<size_t>(id) > table.names.size()) return nullptr;
    return &table.names[static_cast<size_t>(id) - 1];
}

}  // namespace Tamsel::Engine
