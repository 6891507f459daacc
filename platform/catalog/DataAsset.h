// Data assets as content: ".asset" files holding one object of a registered class.
//
//   {"class": "ChairCfg", "fields": {"TOTAL_ROLE_COUNT": 20, "_chairInfos": [...]}}
//
// The class is named explicitly; the fields are read by their serialised names (see
// SerialisedFields.h); a field of the wrong kind refuses the whole asset, naming the field.
// Classes register themselves once, at namespace scope in their own source file:
//
//   const Tamsel::Catalog::RegisterDataAsset<ChairCfg> kChairCfg{"ChairCfg"};
//
// and define their destructor (a key function) in that same file: a program that uses the
// class then links the file, and with it the registration. The host and the tool link every
// library whole, so there every registered class is known.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/catalog/SerialisedFields.h"
#include "platform/engine/ScriptableObject.h"

namespace Tamsel::Catalog {

struct DataAssetType {
    std::string name;
    // Makes an object of the class and reads its fields (false with the reason).
    std::function<std::shared_ptr<Engine::ScriptableObject>(FieldReader&)> make;
};

class DataAssetRegistry {
public:
    static DataAssetRegistry& Instance();
    void Register(DataAssetType type);
    const DataAssetType* Find(const std::string& name) const;

private:
    std::map<std::string, DataAssetType> types_;
};

template <class T>
struct RegisterDataAsset {
    explicit RegisterDataAsset(std::string name) {
        DataAssetRegistry::Instance().Register(
            {name, [name](FieldReader& reader) -> std::shared_ptr<Engine::ScriptableObject> {
                 auto asset = std::make_shared<T>();
                 ReadFields(reader, *asset);
                 return asset;
             }});
    }
};

// Reads a data asset; none, with the reason, for bad content.
std::shared_ptr<Engine::ScriptableObject> ReadDataAsset(const std::string& name, const std::string& text,
                                                        std::string& error);

// The catalog's way to make an asset of type T from its bytes: T::FromBytes, or for data
// asset classes the data asset reader with a check of the class.
template <class T>
std::shared_ptr<T> MakeContent(const std::string& name, const std::string& bytes, std::string& error) {
    if constexpr (std::is_base_of_v<Engine::ScriptableObject, T>) {
        auto asset = ReadDataAsset(name, bytes, error);
        if (!asset) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) error = name + " holds a data asset of another class";
        return typed;
    } else {
        return T::FromBytes(name, bytes, error);
    }
}

}  // namespace Tamsel::Catalog
