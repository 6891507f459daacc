#include "room/seats/ChairCfg.h"

#include "platform/catalog/ComponentRegistry.h"
#include "platform/catalog/DataAsset.h"
#include "platform/engine/Console.h"

namespace Tamsel {
namespace {
const Catalog::RegisterComponent<AudioRoomChairCfgMgr> kChairCfgMgr{"AudioRoomChairCfgMgr"};
const Catalog::RegisterDataAsset<ChairCfg> kChairCfg{"ChairCfg"};
}  // namespace

AudioRoomChairCfgMgr::~AudioRoomChairCfgMgr() = default;
ChairCfg::~ChairCfg() = default;

void ReadFields(Catalog::FieldReader& r, ChairInfo& c) {
    r.Read("idx", c.idx);
    r.Read("serverIdx", c.serverIdx);
    r.Read("name", c.name);
    r.Read("type", c.type);
    r.Read("heightType", c.heightType);
    r.Read("matrix4X4", c.matrix4X4);
    r.Read("HUDWorldPos", c.HUDWorldPos);
}

namespace {
// The shared fields; `between` reads what a class keeps between the counts and the names.
template <class Between>
void ReadLayout(Catalog::FieldReader& r, ChairLayout& c, Between&& between) {
    r.Read("TOTAL_ROLE_COUNT", c.TOTAL_ROLE_COUNT);
    r.Read("ON_AUDIO_COUNT", c.ON_AUDIO_COUNT);
    r.Read("OFF_AUDIO_COUNT", c.OFF_AUDIO_COUNT);
    between();
    r.Read("_sceneName", c._sceneName);
    r.Read("_des", c._des);
    r.Read("_chairInfos", c._chairInfos);
    r.Read("_entranceInfo", c._entranceInfo);
    r.Read("_exitInfo", c._exitInfo);
}
}  // namespace

void ReadFields(Catalog::FieldReader& r, AudioRoomChairCfgMgr& c) {
    ReadLayout(r, c, [] {});
}

void ReadFields(Catalog::FieldReader& r, ChairCfg& c) {
    ReadLayout(r, c, [&] { r.Read("_sceneId", c._sceneId); });
}

void ChairCfg::CopyData(const AudioRoomChairCfgMgr* source) {
    if (!source) {
        Engine::Console::LogError("ChairCfg.CopyData: no source to copy from");
        return;
    }
    // The shared fields as they are: the list is copied, the seats in it are the same.
    static_cast<ChairLayout&>(*this) = static_cast<const ChairLayout&>(*source);
}

}  // namespace Tamsel
