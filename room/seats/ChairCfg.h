// The audio room's seat layout. A room scene carries it as a scene component
// (AudioRoomChairCfgMgr); the room logic copies it into a data asset of the same shape
// (ChairCfg) and reads seats from there: the pose to walk to and sit at, the seat kind, the
// chair height, the anchor of the seat's name label. Seats are shared by reference: a copy
// holds the same ChairInfo objects.
//
// The room's code writes its lines to the engine console only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/catalog/SerialisedFields.h"
#include "platform/engine/Component.h"
#include "platform/engine/ScriptableObject.h"

namespace Tamsel {

// There is no member 0.
enum class ChairType : int { ON_AUDIO = 1, OFF_AUDIO = 2 };
enum class ChairHeightType : int { Low = 0, High = 1 };

class ChairInfo {
public:
    int idx = 0;        // seat index within the room scene
    int serverIdx = 0;  // the seat's number in the server's seat list
    std::string name;   // label for authors
    ChairType type{};
    ChairHeightType heightType = ChairHeightType::Low;
    glm::mat4 matrix4X4{1.0f};    // the pose a seated role takes (translation and rotation)
    glm::vec3 HUDWorldPos{0.0f};  // world position of the seat's label
};
void ReadFields(Catalog::FieldReader& r, ChairInfo& c);

using ChairInfoList = std::vector<std::shared_ptr<ChairInfo>>;

// The fields the scene component and the data asset share, with their read-only views.
class ChairLayout {
public:
    const std::string& SceneName() const { return _sceneName; }
    const std::string& Des() const { return _des; }
    const ChairInfoList& ChairInfos() const { return _chairInfos; }
    const glm::mat4& EntranceInfo() const { return _entranceInfo; }
    const glm::mat4& ExitInfo() const { return _exitInfo; }

    // Instance fields the scene may override; nothing checks them against the seat list.
    int TOTAL_ROLE_COUNT = 20;
    int ON_AUDIO_COUNT = 9;
    int OFF_AUDIO_COUNT = 11;
    std::string _sceneName;
    std::string _des;
    ChairInfoList _chairInfos;
    glm::mat4 _entranceInfo{1.0f};  // where an entering role is placed
    glm::mat4 _exitInfo{1.0f};      // where a leaving role walks to
};

// The scene component; its start-up and per-frame steps do nothing.
class AudioRoomChairCfgMgr : public Engine::Component, public ChairLayout {
public:
    ~AudioRoomChairCfgMgr() override;
};
void ReadFields(Catalog::FieldReader& r, AudioRoomChairCfgMgr& c);

// The data asset: the same fields, with _sceneId between the counts and _sceneName.
class ChairCfg : public Engine::ScriptableObject, public ChairLayout {
public:
    ~ChairCfg() override;

    // Takes the counts, names, poses and a new list holding the same seats, in order, from
    // the scene component; _sceneId stays. No source: an error line, nothing copied.
    void CopyData(const AudioRoomChairCfgMgr* source);

    const std::string& SceneId() const { return _sceneId; }

    std::string _sceneId;
};
void ReadFields(Catalog::FieldReader& r, ChairCfg& c);

}  // namespace Tamsel
