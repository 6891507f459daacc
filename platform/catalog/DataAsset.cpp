/*
 * Keeps the map from class names to makers and turns the JSON text of a data asset into an object
 * of the class it names. ReadDataAsset checks the outer shape, looks the class up and lets its
 * maker read the fields through a FieldReader, whose state is checked once the maker returns. A
 * class must be registered before an asset of it is read.
 */
#include "platform/catalog/DataAsset.h"

namespace Tamsel::Catalog {

DataAssetRegistry& DataAssetRegistry::Instance() {
    static DataAssetRegistry registry;
    return registry;
}

void DataAssetRegistry::Register(DataAssetType type) {
    // Copied first, because the right side of the assignment is evaluated before the key, and
    // moving type takes its name along. Registering a name again replaces the earlier entry.
    std::string name = type.name;
    types_[std::move(name)] = std::move(type);
}

const DataAssetType* DataAssetRegistry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

std::shared_ptr<Engine::ScriptableObject> ReadDataAsset(const std::string& name, const std::string& text,
                                                        std::string& error) {
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = name + " is not a JSON object";
        return nullptr;
    }
    auto cls = root.find("class");
    if (cls == root.end() || !cls->is_string()) {
        error = name + " names no class";
        return nullptr;
    }
    const DataAssetType* type = DataAssetRegistry::Instance().Find(cls->get<std::string>());
    if (!type) {
        error = name + " is of unknown class " + cls->get<std::string>();
        return nullptr;
    }
    // Stands in for absent fields; static, so it outlives the reader.
    static const Json kEmpty = Json::object();
    auto fields = root.find("fields");
    if (fields != root.end() && !fields->is_object()) {
        error = name + " has fields that are not a JSON object";
        return nullptr;
    }
    ReadContext context;
    FieldReader reader(fields == root.end() ? kEmpty : *fields, type->name, context);
    auto asset = type->make(reader);
    if (!reader.ok()) {
        error = name + ": " + reader.error();
        return nullptr;
    }
    // The object is named after its file, as content objects are.
    std::string stem = name.substr(name.find_last_of('/') + 1);
    // "cfg/chairs.v2.asset" gives "chairs.v2". A leading dot is kept, so ".asset" does not become
    // an empty name.
    if (auto dot = stem.find_last_of('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
    asset->set_name(stem);
    return asset;
}

}  // namespace Tamsel::Catalog
