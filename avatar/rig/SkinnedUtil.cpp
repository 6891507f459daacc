/*
 * Dresses a pet in a skinned accessory by pointing the accessory's renderer at the pet's bones of
 * the same names. The pet's hierarchy is indexed by name first, then every accessory bone must
 * find its match there. Only then is the renderer changed, the accessory's own skeleton destroyed
 * and the accessory parented to the pet, which is returned.
 */
#include "avatar/rig/SkinnedUtil.h"

#include <unordered_map>

#include "core/log/UnityLogHelper.h"
#include "platform/engine/Engine.h"
#include "platform/mesh/SkinnedMeshRenderer.h"

namespace Tamsel {

std::shared_ptr<Engine::GameObject> SkinnedUtil::CombineChickPet(const std::shared_ptr<Engine::GameObject>& chickGo,
                                                                 const std::shared_ptr<Engine::GameObject>& acceGo,
                                                                 const std::string& rootName) {
    auto fail = [](const std::string& why) -> std::shared_ptr<Engine::GameObject> {
        Common::UnityLogHelper::Error("SkinnedUtil.CombineChickPet: " + why);
        return nullptr;
    };
    if (!Engine::IsAlive(chickGo) || !Engine::IsAlive(acceGo)) return fail("the pet or the accessory is none");
    chickGo->SetActive(true);
    acceGo->SetActive(true);
    auto petRoot = chickGo->transform().Find(rootName);
    if (!petRoot) return fail(chickGo->name() + " has no child " + rootName);
    std::unordered_map<std::string, std::shared_ptr<Engine::Transform>> petBones;
    std::string twice;
    // Matching goes by name alone, so a repeated name would leave the target bone ambiguous and is
    // refused.
    petRoot->VisitPreOrder([&](const Engine::GameObject& go) {
        if (petBones.emplace(go.name(), go.transform().shared()).second) return true;
        twice = go.name();
        return false;
    });
    if (!twice.empty()) return fail(chickGo->name() + " names the bone \"" + twice + "\" twice");
    auto renderer = acceGo->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    if (!renderer) return fail(acceGo->name() + " has no skinned mesh renderer");
    auto bones = renderer->bones();
    // Works on a local list, so a bone without a match ends the call with the renderer's bones
    // unchanged.
    for (auto& bone : bones) {
        auto found = bone ? petBones.find(bone->name()) : petBones.end();
        if (found == petBones.end()) {
            return fail(chickGo->name() + " has no bone \"" + (bone ? bone->name() : std::string("(none)")) +
                        "\" for " + acceGo->name());
        }
        bone = found->second;
    }
    renderer->set_bones(bones);
    if (auto rootBone = renderer->rootBone()) {
        if (auto found = petBones.find(rootBone->name()); found != petBones.end())
            renderer->set_rootBone(found->second);
    }
    // Comes after the rebinding, when the renderer's bone list no longer refers to the accessory's
    // own bones.
    if (auto acceRoot = acceGo->transform().Find("Root")) Engine::Destroy(acceRoot);
    acceGo->SetParent(chickGo);
    return chickGo;
}

}  // namespace Tamsel
