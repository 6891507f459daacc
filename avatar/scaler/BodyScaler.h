// Shapes a humanoid by forcing the world scale of its region bones (found through the humanoid
// animator on the same object, which is added with the scaler) to the wanted scale of each of
// the 14 body regions, every frame after the animation step; it can also pitch both feet.
//
//   auto scaler = model->AddComponent<BodyScaler>();   // enabling runs Init
//   scaler->SetBoneScale(BoneScaleType::Hand, 1.2f, 1.2f, 1.2f);
//   scaler->SetFootRot(true);                           // both feet pitched by 15 degrees
//
// The wanted scales live in `dataDict`, which after Init holds the 14 stored region fields
// themselves: the setters, SetBodyScale and Clear write into them, while ImportData puts new
// objects in their place (the fields keep their values, and the next Init brings them back).
// A region the map lacks makes an operation return an error and change nothing.
#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "avatar/data/BodyScaleData.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/OrderedMap.h"
#include "platform/engine/Result.h"

namespace Tamsel {

class BodyScaler : public Engine::Component {
public:
    using RequiredComponents = std::tuple<Engine::Animator>;
    using Status = Engine::Result<bool>;

    // One scaled bone and the world scale it is to have.
    class BoneScaler {
    public:
        BoneScaler(const std::shared_ptr<Engine::Transform>& bone, const glm::vec3& userScale)
            : bone(bone), userScale(userScale) {}
        void SetScale(float x, float y, float z) { userScale = {x, y, z}; }
        // The local scale that gives the bone `userScale` as its world scale. Where an axis's
        // local scale is 0 the parent's world scale stands for the factor; an axis whose factor
        // is 0 or not finite keeps its local scale.
        void Apply() const;

        BoneScaleType type = BoneScaleType::Head;  // not filled in: boneDict knows the region
        std::weak_ptr<Engine::Transform> bone;
        glm::vec3 userScale{1, 1, 1};
    };

    // Rebuilds dataDict from the stored fields and the bone lists from the animator's humanoid
    // bones (23 bones; none for a bone the animator lacks). Runs on each enabling.
    void Init();
    std::shared_ptr<BoneScaler> CreateBone(const std::shared_ptr<Engine::Transform>& bone, BoneScaleType type);
    // Brings every bone, in creation order, to its region's wanted world scale.
    void Apply();

    Status SetBoneScale(BoneScaleType type, float x, float y, float z);
    Status SetBoneScale(BoneScaleType type, const glm::vec3& value);
    Engine::Result<glm::vec3> GetBoneScale(BoneScaleType type) const;
    Engine::Result<float> GetBoneScaleX(BoneScaleType type) const;
    Engine::Result<float> GetBoneScaleY(BoneScaleType type) const;
    Engine::Result<float> GetBoneScaleZ(BoneScaleType type) const;
    Status SetBoneScaleX(BoneScaleType type, float value);
    Status SetBoneScaleY(BoneScaleType type, float value);
    Status SetBoneScaleZ(BoneScaleType type, float value);
    // x, y, z of each entry into the region's wanted scale; stops at the first missing region.
    Status SetBodyScale(const Engine::OrderedMap<BoneScaleType, BoneScaleData*>& data);
    Status SetBodyScale(const Engine::OrderedMap<int, BoneScaleData*>& data);
    Status Copy(BodyScaleData& bodyData);
    Status CopyTo(BodyScaleData& bodyData) const;
    // An exchange-map entry [x, y, z] per region, in dataDict's order.
    BodyShapeMap ExportData() const;
    // Each entry becomes a new region object in dataDict (any key; no map: nothing).
    void ImportData(const BodyShapeMap* map);
    // Every wanted scale back to (1, 1, 1).
    void Clear();
    // rotAngle 15 degrees or 0.
    void SetFootRot(bool b) { rotAngle = b ? 15.0f : 0.0f; }

    BoneScaleData head{BoneScaleType::Head};
    BoneScaleData neck{BoneScaleType::Neck};
    BoneScaleData chest{BoneScaleType::Chest};
    BoneScaleData breast{BoneScaleType::Breast};
    BoneScaleData body{BoneScaleType::Body};
    BoneScaleData hip{BoneScaleType::Hip};
    BoneScaleData shoulder{BoneScaleType::Shoulder};
    BoneScaleData upperArm{BoneScaleType::UpperArm};
    BoneScaleData lowerArm{BoneScaleType::LowerArm};
    BoneScaleData hand{BoneScaleType::Hand};
    BoneScaleData upperLeg{BoneScaleType::UpperLeg};
    BoneScaleData lowerLeg{BoneScaleType::LowerLeg};
    BoneScaleData foot{BoneScaleType::Foot};
    BoneScaleData toe{BoneScaleType::Toe};

    std::vector<std::shared_ptr<BoneScaler>> boneList;
    Engine::OrderedMap<BoneScaleType, std::vector<std::shared_ptr<BoneScaler>>> boneDict;
    Engine::OrderedMap<BoneScaleType, BoneScaleData*> dataDict;
    std::shared_ptr<Engine::Animator> animator;
    float rotAngle = 0;  // degrees

protected:
    void OnEnable() override { Init(); }
    void LateUpdate() override;

private:
    BoneScaleData* Region(BoneScaleType type) const;
    static std::string Missing(BoneScaleType type);
    template <class F>
    Status Write(BoneScaleType type, F&& write);

    std::vector<std::unique_ptr<BoneScaleData>> imported_;  // the objects ImportData made
};

}  // namespace Tamsel
