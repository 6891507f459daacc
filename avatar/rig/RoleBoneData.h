// The avatar rig: the component every avatar on screen carries. It joins two content models
// into one figure: the face object, whose child "Root" holds every skeleton transform (and
// whose animator moves them), and the body object, whose skinned mesh defines the skeleton's
// bones and bind poses. Garments are re-skinned onto the skeleton as parts under int keys,
// props are mounted on the head, back or hip bone, and the body is shaped over 14 regions by
// rewriting the parts' bind poses and the bones' child offsets.
//
// The scripts build the rig (Create) and then dress, shape and read it; before Create every
// operation does nothing and every lookup answers its unknown-name value. Each frame, after
// the animation step, the rig re-applies the shaped offsets, lets the parts' own bones follow
// the shaping, turns the feet, keeps the feet's midpoint where the animation put it by moving
// the hip, forces the hip height when asked, and applies the motion-capture frame.
//
// Errors are logged and leave the rig as it was: through UnityLogHelper.Error (which reaches
// the host) for refused builds, parts, mounts and shapes; on the engine console only for
// "Invalid bone name: " lines.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "avatar/capture/CaptureMotion.h"
#include "avatar/capture/CaptureRig.h"
#include "avatar/data/BodyScaleData.h"
#include "avatar/data/BoneScaleType.h"
#include "avatar/rig/Skeleton.h"
#include "platform/engine/Component.h"
#include "platform/engine/OrderedMap.h"

namespace Tamsel::Engine {
class Animator;
class GameObject;
class Mesh;
class SkinnedMeshRenderer;
}  // namespace Tamsel::Engine

namespace Tamsel {

// Where a prop is mounted: the bone "Head", "Spine03" (Back) or "Hip" (Tail).
enum class MountPoint : int { Head = 0, Back = 1, Tail = 2 };

class RoleBoneData : public Engine::Component, public CaptureRig {
public:
    // One capture bone: the skeleton bone, its place in a capture frame's bone records and the
    // humanoid bone (the engine's standard humanoid numbering) the animator maps it to.
    struct BoneNode {
        std::string name;
        int idx = 0;
        int bodyBone = 0;
        std::shared_ptr<Engine::Transform> transform;  // filled by Create
    };

    // One extra bone of a part: its topmost bone transforms whose names the skeleton lacks.
    struct TransInfo {
        std::shared_ptr<Engine::Transform> transform;
        std::string parentName;  // the skeleton bone it hangs under
    };

    // One combined skinned part: its renderer re-bound to the skeleton, its own mesh copy
    // whose bind poses follow the shaping, and its extra bones.
    class Data {
    public:
        void SetExtraList(const std::vector<std::shared_ptr<Engine::Transform>>& list);
        // Records the extra bones' offsets, gives the renderer its own mesh copy and indexes
        // the renderer's bone list by name.
        void Init(const std::shared_ptr<Skeleton>& skeleton);
        // The part takes a skeleton bind pose for a bone it uses (carried from the body mesh's
        // space into its renderer's); a bone it does not use changes nothing.
        void SetBindMat(const std::string& boneName, const glm::mat4& mat);
        // The per-frame step: extra bones under a shaped bone follow the stretched offset.
        void UpdateBoneLength();
        // Destroys the mesh copy and the extra bones; the object and renderer stay.
        void Destroy();

        std::shared_ptr<Skeleton> skeleton;
        std::shared_ptr<Engine::GameObject> obj;
        std::shared_ptr<Engine::SkinnedMeshRenderer> skinned;
        std::shared_ptr<Engine::Transform> root;  // the skeleton's "Root"
        std::vector<TransInfo> extraInfos;
        std::vector<glm::vec3> originVec;
        std::shared_ptr<Engine::Mesh> mesh;
        std::vector<glm::mat4> bindposes;
        std::unordered_map<std::string, int> map;

    private:
        friend class RoleBoneData;
        // SetBindMat without writing the array back; the caller writes it once.
        bool PlaceBindMat(const std::string& boneName, const glm::mat4& mat);
        // Writes the array back when a pose was placed since the last write.
        void WriteBindposes();
        bool placed_ = false;
    };

    static const std::array<const char*, 15> leftHand;
    static const std::array<const char*, 15> rightHand;

    RoleBoneData();
    ~RoleBoneData() override;

    // --- building (Create is the first operation; a second one is refused)
    void Create(const std::shared_ptr<Engine::GameObject>& faceObj, const std::shared_ptr<Engine::GameObject>& bodyObj);

    // --- shaping
    void SetScale(BoneScaleType type, float x, float y, float z);
    void SetScale(const std::string& boneName, float x, float y, float z);
    // The region's factors: those of its left bone; (1, 1, 1) when the skeleton lacks it.
    glm::vec3 GetBoneScale(BoneScaleType type) const;
    // A new exchange map of all 14 regions, in the alphabetical order of their names.
    BodyShapeMap ExportScaleData() const;
    // Shapes every listed region in the map's order. A key outside the regions is skipped; a
    // list of fewer than three values or with a value that is not finite is skipped with an
    // error line. No map: nothing happens.
    void ImportScaleData(const BodyShapeMap* map);
    void ImportScaleData(const Engine::OrderedMap<int, glm::vec3>* map);

    // --- lookups (unknown names: (0, 0, 0), none, (0, 0, 0), none)
    glm::vec3 GetBonePosition(const std::string& boneName) const;
    std::shared_ptr<Engine::Transform> GetBoneT(const std::string& boneName) const;
    glm::vec3 GetScale(const std::string& boneName) const;
    Bone* GetBone(const std::string& boneName) const;

    // --- parts and props
    // Combines an object (with a child "Root" and a skinned renderer) as the key's part,
    // replacing the key's previous part.
    void CombineSkinned(const std::shared_ptr<Engine::GameObject>& combineObj, int key);
    void RemoveSkinned(int key);
    // Mounts an object on a bone under a key, replacing (and destroying) the key's previous
    // prop; mounting the prop the key holds already places it again.
    void MountSkinned(const std::shared_ptr<Engine::GameObject>& combineObj, int key, MountPoint mountPoint);
    void RemoveMount(int key);
    // Forgets a prop (it stays in the scene, the caller's), or else destroys a part's data.
    void Remove(int key);
    // Moves the topmost bone transforms below boneT whose names the skeleton lacks under the
    // skeleton bone named after their parent (children visited last to first).
    void CollectExtraBones(Engine::Transform& boneT, std::vector<std::shared_ptr<Engine::Transform>>& list);
    void set_IsUpdateOffScreen(bool value);

    // --- the per-frame step's settings
    void SetFootRot(float angle) { footAngle = angle; }
    void SetHipHeight(float height) { hipHeight = height; }
    float GetHipHeight() const { return hipHeight; }
    float GetHipOriginModifiedHeight() const { return hipOriginModifiedHeight; }
    glm::vec3 GetHipFinalPos() const { return hipFinalPos; }

    // The per-frame step, after the animation step (the engine's late-frame pass).
    void LateUpdate() override;
    // Applies the newest capture frame (driverInfo) in aiDetectType's mode to the face
    // object's animator and the face; the last step of the per-frame step while
    // enableMotionCapture is set. No frame yet, or no animator: nothing happens.
    void AppyCaptureMotion();

    std::array<BoneNode, 42> boneNodes;
    CaptureFace captureFace;  // the face renderer's motion indexes, found by Create
    bool isUpdateOffScreen = false;
    std::shared_ptr<Skeleton> skeleton;
    std::shared_ptr<Engine::SkinnedMeshRenderer> bodySkinned;
    std::shared_ptr<Engine::SkinnedMeshRenderer> faceSkinned;
    Engine::OrderedMap<int, std::shared_ptr<Data>> dataDict;
    // The face object's; looked up by the capture step until the face object has one.
    std::shared_ptr<Engine::Animator> animator;
    float footAngle = 0.0f;
    float hipHeight = 0.0f;
    glm::vec3 hipFinalPos{0.0f};
    float hipOriginModifiedHeight = 0.0f;
    bool adjustHeight = true;
    Engine::OrderedMap<int, std::shared_ptr<Engine::GameObject>> mountDict;

protected:
    void OnDestroy() override;
    void ResetFaceMotions() override { captureFace.ResetMotions(); }

private:
    // Shapes one bone and places its new bind pose in every part, which the caller writes
    // back to the parts' meshes; no cascade.
    void ShapeBone(const std::string& boneName, float x, float y, float z);
    void ShapeHead(float x, float y, float z);
    void ImportRegion(int key, const std::vector<float>& values);
    // The capture bones as the table gives them, not yet resolved.
    void ResetCaptureBones();
    // Step 7 of Create: the capture bones and the face blend shapes.
    void ResolveCaptureData();
    // Whether the part's renderer can be combined; logs why not.
    bool CheckPart(const Engine::GameObject& combineObj, const Engine::SkinnedMeshRenderer& renderer) const;

    // The bones the per-frame step moves, found once by Create.
    Bone* footL_ = nullptr;
    Bone* footR_ = nullptr;
    Bone* hip_ = nullptr;
    std::weak_ptr<Engine::GameObject> faceObj_;
};

}  // namespace Tamsel
