// The configuration tables: one manager class per table, reached through its static
// Instance() once the configuration loader has stored the object it read (none before).
//
//   id tables  configs (the records in table order) and configsDic (row key -> the same
//              records); Find(key) gives the record or none
//   name maps  configsDic (name -> text); Find(name) gives the text, or the name itself
//
// The managers, Find, GetPoseAniConfig and the records' fields are plain members and
// getters, so that a binding layer can hand each to the scripts as it stands.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "shell/config/OrderedMap.h"
#include "shell/config/TableRecords.h"

namespace Tamsel {

class ConfigTable {
public:
    virtual ~ConfigTable() = default;
    virtual const char* ClassName() const = 0;
};

// The console line of an id table's Add.
void WriteAddLine(int32_t key, int32_t id, const TableText& name, const std::array<std::string, 3>& columns);

template <class Record>
class IdTable : public ConfigTable {
public:
    using RecordType = Record;
    using RecordPtr = std::shared_ptr<Record>;

    TableList<RecordPtr> configs = std::vector<RecordPtr>{};
    std::optional<OrderedMap<int32_t, RecordPtr>> configsDic = OrderedMap<int32_t, RecordPtr>{};

    // The record of the key; none when the table has no such row.
    RecordPtr Find(int32_t key) const {
        if (!configsDic) return nullptr;
        const RecordPtr* found = configsDic->Find(key);
        return found ? *found : nullptr;
    }

    // The export tool's entry: writes the console line "config \tkey-K\tId\tName\t..." and
    // appends the record under the key. Nothing happens for none; a key that is there
    // already changes nothing and gives false.
    bool Add(int32_t key, RecordPtr record) {
        if (!record || (configsDic && configsDic->Contains(key))) return false;
        WriteAddLine(key, record->Id, record->Name, record->AddColumns());
        if (!configs) configs.emplace();
        configs->push_back(record);
        if (!configsDic) configsDic.emplace();
        configsDic->Add(key, std::move(record));
        return true;
    }
};

template <class Record>
class NameMap : public ConfigTable {
public:
    using RecordType = Record;

    std::optional<OrderedMap<std::string, TableText>> configsDic = OrderedMap<std::string, TableText>{};

    // The text of the name, or the name itself when the map does not hold it.
    TableText Find(const std::string& key) const {
        if (configsDic) {
            if (const TableText* found = configsDic->Find(key)) return *found;
        }
        return key;
    }

    // The export tool's entry: the record's Value under the key. Nothing happens for none;
    // a key that is there already changes nothing and gives false.
    bool Add(std::string key, const std::shared_ptr<Record>& record) {
        if (!record) return false;
        if (!configsDic) configsDic.emplace();
        return configsDic->Add(std::move(key), record->Value);
    }
};

class ConfigTableStore;

// The static Instance of each manager class.
template <class Self, class Table>
class TableManager : public Table {
public:
    static std::shared_ptr<Self> Instance() { return instance; }
    const char* ClassName() const override { return Self::kClassName; }

private:
    friend class ConfigTableStore;
    static inline std::shared_ptr<Self> instance;
};

class AudioRoomAniConfigMgr final : public TableManager<AudioRoomAniConfigMgr, IdTable<AudioRoomAniConfig>> {
public:
    static constexpr const char* kClassName = "AudioRoomAniConfigMgr";
};

class GiftEffectConfigMgr final : public TableManager<GiftEffectConfigMgr, IdTable<GiftEffectConfig>> {
public:
    static constexpr const char* kClassName = "GiftEffectConfigMgr";
};

class SingleGiftEffectConfigMgr final
    : public TableManager<SingleGiftEffectConfigMgr, IdTable<SingleGiftEffectConfig>> {
public:
    static constexpr const char* kClassName = "SingleGiftEffectConfigMgr";
};

class BodyParamNameMgr final : public TableManager<BodyParamNameMgr, NameMap<BodyParamName>> {
public:
    static constexpr const char* kClassName = "BodyParamNameMgr";
};

class ClothBSNameMgr final : public TableManager<ClothBSNameMgr, NameMap<ClothBSName>> {
public:
    static constexpr const char* kClassName = "ClothBSNameMgr";
};

class ErrorCodeConfigMgr final : public TableManager<ErrorCodeConfigMgr, NameMap<ErrorCodeConfig>> {
public:
    static constexpr const char* kClassName = "ErrorCodeConfigMgr";
};

class FaceBSNameMgr final : public TableManager<FaceBSNameMgr, NameMap<FaceBSName>> {
public:
    static constexpr const char* kClassName = "FaceBSNameMgr";
};

class MiscConfigMgr final : public TableManager<MiscConfigMgr, NameMap<MiscConfig>> {
public:
    static constexpr const char* kClassName = "MiscConfigMgr";
};

class PoseAniConfigMgr final : public TableManager<PoseAniConfigMgr, IdTable<PoseAniConfig>> {
public:
    static constexpr const char* kClassName = "PoseAniConfigMgr";
    // The list `configs` itself.
    TableList<RecordPtr>& GetPoseAniConfig() { return configs; }
};

// Calls f(std::type_identity<M>{}) for each of the nine manager classes, in table order.
template <class F>
void ForEachTableClass(F&& f) {
    f(std::type_identity<AudioRoomAniConfigMgr>{});
    f(std::type_identity<GiftEffectConfigMgr>{});
    f(std::type_identity<PoseAniConfigMgr>{});
    f(std::type_identity<SingleGiftEffectConfigMgr>{});
    f(std::type_identity<BodyParamNameMgr>{});
    f(std::type_identity<ClothBSNameMgr>{});
    f(std::type_identity<ErrorCodeConfigMgr>{});
    f(std::type_identity<FaceBSNameMgr>{});
    f(std::type_identity<MiscConfigMgr>{});
}

// The nine manager classes, as the configuration loader finds them by name.
struct ConfigTableClass {
    const char* name;
    std::type_index type;
    // Stores the object as the class's Instance(); false (nothing stored) when the object is
    // of another class.
    bool (*store)(const std::shared_ptr<ConfigTable>& table);
};

const std::vector<ConfigTableClass>& ConfigTableClasses();
// None for a name that is no manager class (exact, case-sensitive).
const ConfigTableClass* FindConfigTableClass(std::string_view name);
// Every manager's Instance() back to none (tests).
void ClearTableInstancesForTesting();

}  // namespace Tamsel
