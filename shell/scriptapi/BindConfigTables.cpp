// The configuration tables for the scripts, read-only: Tamsel.ConfigMgr.Instance (HasInit,
// HasError), the nine managers' Instance (nil until the tables are loaded) and Find, the id
// tables' configs, PoseAniConfigMgr:GetPoseAniConfig(), the records' fields and
// Vector3_Custom. Lists are views indexed from 0 with Count; a list or text that is none is nil.
//
//   local pose = Tamsel.PoseAniConfigMgr.Instance:Find(3)
//   for i = 0, pose.AniNames.Count - 1 do print(pose.AniNames[i]) end
//   local offset = pose.Offsets[0]:ToVector3()
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/script/ValueTypes.h"
#include "shell/config/ConfigMgr.h"
#include "shell/config/ConfigTables.h"
#include "shell/scriptapi/ScriptApiBindings.h"
#include "shell/scriptapi/ScriptApiSupport.h"

namespace Tamsel::ScriptApi {
namespace {

using Script::ClassBuilder;

// Tamsel.ConfigMgr.Instance: reads the loader's flags each time.
struct ConfigMgrRef {};

template <class T>
void PushField(lua_State* L, const std::shared_ptr<const void>& owner, const TableList<T>& list) {
    if (!list) {
        lua_pushnil(L);
        return;
    }
    Script::PushShared(L, ViewOf(owner, *list));
}
template <class T>
void PushField(lua_State* L, const std::shared_ptr<const void>&, const T& value) {
    Script::Lua<T>::Push(L, value);
}

// The record's fields, read-only, from its own field list.
template <class R>
void BindTableRecord(lua_State* L) {
    ClassBuilder<R>(L, std::string("Tamsel.") + R::kClassName);
    auto& info = Script::ClassOf<R>();
    R::VisitFields([&info](const char* name, auto R::*member) {
        info.getters[name] = [member](lua_State* S) -> int {
            auto self = Script::Detail::Self<R>(S);
            PushField(S, self, (*self).*member);
            return 1;
        };
    });
}

template <class M>
void BindManager(lua_State* L) {
    ClassBuilder<M>(L, std::string("Tamsel.") + M::kClassName)
        .StaticGetter("Instance", [] { return M::Instance(); })
        .Method("Find", &M::Find);
}

template <class M>
void BindIdTable(lua_State* L) {
    BindManager<M>(L);
    Script::ClassOf<M>().getters["configs"] = [](lua_State* S) -> int {
        auto self = Script::Detail::Self<M>(S);
        PushField(S, self, self->configs);
        return 1;
    };
}

}  // namespace

void BindConfigTables(lua_State* L, ScriptHolds&) {
    ClassBuilder<ConfigMgrRef>(L, "Tamsel.ConfigMgr")
        .StaticGetter("Instance", [] { return std::make_shared<ConfigMgrRef>(); })
        .Getter("HasInit", [](ConfigMgrRef&) { return ConfigMgr::Instance().HasInit(); })
        .Getter("HasError", [](ConfigMgrRef&) { return ConfigMgr::Instance().HasError(); });

    ClassBuilder<Vector3_Custom>(L, "Tamsel.Vector3_Custom")
        .Getter("x", &Vector3_Custom::x)
        .Getter("y", &Vector3_Custom::y)
        .Getter("z", &Vector3_Custom::z)
        .Method("ToVector3", &Vector3_Custom::ToVector3)
        .Method("ToString", &Vector3_Custom::ToString);

    BindTableRecord<AudioRoomAniConfig>(L);
    BindTableRecord<GiftEffectConfig>(L);
    BindTableRecord<PoseAniConfig>(L);
    BindTableRecord<SingleGiftEffectConfig>(L);
    BindListView<std::shared_ptr<AudioRoomAniConfig>>(L, "Tamsel.ConfigMgr.AudioRoomAniConfigList");
    BindListView<std::shared_ptr<GiftEffectConfig>>(L, "Tamsel.ConfigMgr.GiftEffectConfigList");
    BindListView<std::shared_ptr<PoseAniConfig>>(L, "Tamsel.ConfigMgr.PoseAniConfigList");
    BindListView<std::shared_ptr<SingleGiftEffectConfig>>(L, "Tamsel.ConfigMgr.SingleGiftEffectConfigList");
    BindListView<TableText>(L, "Tamsel.ConfigMgr.TextList");
    BindListView<int32_t>(L, "Tamsel.ConfigMgr.IntList");
    BindListView<Vector3_Custom>(L, "Tamsel.ConfigMgr.Vector3List");

    BindIdTable<AudioRoomAniConfigMgr>(L);
    BindIdTable<GiftEffectConfigMgr>(L);
    BindIdTable<PoseAniConfigMgr>(L);
    BindIdTable<SingleGiftEffectConfigMgr>(L);
    Script::ClassOf<PoseAniConfigMgr>().methods["GetPoseAniConfig"] = [](lua_State* S) -> int {
        auto self = Script::Detail::Self<PoseAniConfigMgr>(S);
        PushField(S, self, self->GetPoseAniConfig());
        return 1;
    };
    BindManager<BodyParamNameMgr>(L);
    BindManager<ClothBSNameMgr>(L);
    BindManager<ErrorCodeConfigMgr>(L);
    BindManager<FaceBSNameMgr>(L);
    BindManager<MiscConfigMgr>(L);
}

}  // namespace Tamsel::ScriptApi
