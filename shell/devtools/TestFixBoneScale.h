// The bone-scale compensation test of the developers' scenes: while isWorking is on, the
// first child of each listed bone hangs under an unscaled stand-in ("<bone>_Clone", under the
// bone's parent) that follows the bone each frame, placed so that the child sits where the
// bone's scaled frame puts the child's local position. Turning isWorking off hands the
// children back to their bones.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/OrderedMap.h"
#include "platform/engine/Transform.h"

class TestFixBoneScale : public Tamsel::Engine::Component {
public:
    using TransformPtr = std::shared_ptr<Tamsel::Engine::Transform>;
    struct BoneTr {
        TransformPtr bone;
        glm::vec3 initScale{1.0f};
    };

    std::vector<BoneTr> boneTrs;
    bool isWorking = false;
    bool _preWorking = false;
    Tamsel::Engine::OrderedMap<TransformPtr, TransformPtr> boneCloneDic;  // bone -> its stand-in

    void InitBonesTr(BoneTr& entry);
    void StartWork();
    void DoWork();
    void StopWork();
    // Sets the first child's local scale to the bone's, divided axis by axis by the lengths of
    // the child's rotated axes under the bone's scale, and logs those lengths as a console error.
    // Nothing in the scene calls it.
    void CalculateBoneRot(const BoneTr& entry);
    // The length of a direction under a matrix.
    static float GetBoneLen(const glm::mat4& matrix, const glm::vec3& direction);

protected:
    void Awake() override;
    void Update() override;
};
