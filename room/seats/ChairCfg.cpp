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

void ReadFields(Catalog::FieldReader& r, AudioRoomChairCfgMgr& c) {
    r.Read("TOTAL_ROLE_COUNT", c.TOTAL_ROLE_COUNT);
    r.Read("ON_AUDIO_COUNT", c.ON_AUDIO_COUNT);
    r.Read("OFF_AUDIO_COUNT", c.OFF_AUDIO_COUNT);
    r.Read("_sceneName", c._sceneName);
    r.Read("_des", c._des);
    r.Read("_chairInfos", c._chairInfos);
    r.Read("_entranceInfo", c._entranceInfo);
    r.Read("_exitInfo", c._exitInfo);
}

void ReadFields(Catalog::FieldReader& r, ChairCfg& c) {
    r.Read("TOTAL_ROLE_COUNT", c.TOTAL_ROLE_COUNT);
    r.Read("ON_AUDIO_COUNT", c.ON_AUDIO_COUNT);
    r.Read("OFF_AUDIO_COUNT", c.OFF_AUDIO_COUNT);
    r.Read("_sceneId", c._sceneId);
    r.Read("_sceneName", c._sceneName);
    r.Read("_des", c._des);
    r.Read("_chairInfos", c._chairInfos);
    r.Read("_entranceInfo", c._entranceInfo);
    r.Read("_exitInfo", c._exitInfo);
}

void ChairCfg::CopyData(const AudioRoomChairCfgMgr* source) {
    if (!source) {
        Engine::Console::LogError("ChairCfg.CopyData: no source to copy from");
        return;
    }
    TOTAL_ROLE_COUNT = source->TOTAL_ROLE_COUNT;
    ON_AUDIO_COUNT = source->ON_AUDIO_COUNT;
    OFF_AUDIO_COUNT = source->OFF_AUDIO_COUNT;
    _sceneName = source->_sceneName;
    _des = source->_des;
    _entranceInfo = source->_entranceInfo;
    _exitInfo = source->_exitInfo;
    _chairInfos = ChairInfoList(source->_chairInfos.begin(), source->_chairInfos.end());
}

}  // namespace Tamsel
