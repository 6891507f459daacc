// The demo avatar: a rig built over the demo body and face models, dressed in the demo top
// and skirt, with the demo hat on its head and the demo tail on its hip; and a summary of a
// rig as JSON.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "avatar/rig/RoleBoneData.h"
#include "platform/engine/GameObject.h"

namespace Tamsel::Model {
class ModelAsset;
}

namespace Tamsel::RigDemo {

// The keys the demo dresses under (the body is -2, as Create combines it).
inline constexpr int kTopKey = 1;
inline constexpr int kSkirtKey = 2;
inline constexpr int kHatKey = 10;
inline constexpr int kTailKey = 11;

// A demo model by file name ("Body.glb", "Face.glb", "Top.glb" ...), made once by the demo
// model writer; none for another name.
std::shared_ptr<Model::ModelAsset> DemoModel(const std::string& fileName);
// A new instance of a demo model (its root named after the model), under `parent` or at the
// root of the scene.
std::shared_ptr<Engine::GameObject> Instantiate(const std::string& fileName,
                                                const std::shared_ptr<Engine::GameObject>& parent = nullptr);

struct DemoAvatar {
    std::shared_ptr<Engine::GameObject> root;  // holds the rig; the face hangs under it
    std::shared_ptr<RoleBoneData> rig;
    std::shared_ptr<Engine::GameObject> face;
    std::shared_ptr<Engine::GameObject> body;
};

// An avatar object named `name` with the face under it and the rig built (Create).
DemoAvatar MakeAvatar(const std::string& name);
// Combines the top and the skirt, mounts the hat on the head and the tail on the hip.
void Dress(DemoAvatar& avatar);

// The rig's bones (and how many are bound to transforms), its parts with their extra bones,
// and its props with the bone each hangs under.
nlohmann::ordered_json Summary(const RoleBoneData& rig);

}  // namespace Tamsel::RigDemo
