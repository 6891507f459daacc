/*
 * Supplies the id tables' log columns and ties each manager class to its name, type and store
 * function. ForEachTableClass drives both the class list and the clearing of instances, so a class
 * added there takes part in both.
 */
#include "shell/config/ConfigTables.h"

#include "platform/engine/Console.h"
#include "shell/config/TextForms.h"

namespace Tamsel {
namespace {

// A list that is none counts as 0, just like an empty one.
std::string Length(const TableList<TableText>& list) { return std::to_string(list ? list->size() : 0); }
std::string Length(const TableList<int32_t>& list) { return std::to_string(list ? list->size() : 0); }

}  // namespace

void WriteAddLine(int32_t key, int32_t id, const TableText& name, const std::array<std::string, 3>& columns) {
    // A name that is none becomes empty text, so the columns after it keep their places: the line
    // still has seven tab-separated fields.
    Engine::Console::Log("config \tkey-" + std::to_string(key) + "\t" + std::to_string(id) + "\t" + name.value_or("") +
                         "\t" + columns[0] + "\t" + columns[1] + "\t" + columns[2]);
}

std::array<std::string, 3> AudioRoomAniConfig::AddColumns() const {
    return {Length(Stand_Basic_Idles), Length(Stand_Idles), Length(LowChair_Talks)};
}

std::array<std::string, 3> GiftEffectConfig::AddColumns() const {
    return {Length(BornEffects), Length(FlyEffects), Length(EndEffects)};
}

std::array<std::string, 3> PoseAniConfig::AddColumns() const {
    return {Icon.value_or(""), BoolText(DynamicAni), std::to_string(AniCount)};
}

std::array<std::string, 3> SingleGiftEffectConfig::AddColumns() const {
    return {AssetPath.value_or(""), NumberText(LifeTime), NumberText(ActiveDelayTime)};
}

// Reaches the managers' private static instances.
class ConfigTableStore {
public:
    template <class M>
    static bool Store(const std::shared_ptr<ConfigTable>& table) {
        // The manager classes are final, so the cast succeeds for exactly class M; a none table
        // fails it as well.
        auto typed = std::dynamic_pointer_cast<M>(table);
        if (!typed) return false;
        M::instance = std::move(typed);
        return true;
    }
    template <class M>
    static void Clear() {
        M::instance.reset();
    }
};

const std::vector<ConfigTableClass>& ConfigTableClasses() {
    // Built once and not changed afterwards, so the entry pointers that FindConfigTableClass gives
    // stay valid.
    static const std::vector<ConfigTableClass> classes = [] {
        std::vector<ConfigTableClass> out;
        ForEachTableClass([&]<class M>(std::type_identity<M>) {
            out.push_back({M::kClassName, std::type_index(typeid(M)), &ConfigTableStore::Store<M>});
        });
        return out;
    }();
    return classes;
}

const ConfigTableClass* FindConfigTableClass(std::string_view name) {
    for (const ConfigTableClass& c : ConfigTableClasses()) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

void ClearTableInstancesForTesting() {
    // Drops the static pointers only; tables that ConfigMgr::mgrsDic holds live on there.
    ForEachTableClass([]<class M>(std::type_identity<M>) { ConfigTableStore::Clear<M>(); });
}

}  // namespace Tamsel
