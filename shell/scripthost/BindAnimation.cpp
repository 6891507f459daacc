// The animation API the scripts use: the animator's requests and state info, AnimatorHelper's
// settling cross-fades, and the motion-capture controller (AIDetect.Instance, modes as ints).
#include "avatar/capture/AIDetect.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorHelper.h"
#include "shell/scripthost/BindingHelpers.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel::Bindings {

// Binds the animation classes into one state. The enum and state-info values cross as ints or
// copies, while AIDetect.Instance hands out a shared_ptr made with the aliasing constructor and an
// empty owner: it points at the controller but counts no references, so collecting it in Lua
// deletes nothing.
void RegisterAnimation(lua_State* L) {
    using Engine::Animator;
    using Script::ClassBuilder;
    // The getters read the fields of the object the script holds, which is a copy made by the two
    // state-info methods of the animator below.
    ClassBuilder<Engine::AnimatorStateInfo>(L, "Engine.AnimatorStateInfo")
        .Getter("fullPathHash", [](Engine::AnimatorStateInfo& i) { return i.fullPathHash; })
        .Getter("shortNameHash", [](Engine::AnimatorStateInfo& i) { return i.shortNameHash; })
        .Getter("normalizedTime", [](Engine::AnimatorStateInfo& i) { return i.normalizedTime; })
        .Getter("length", [](Engine::AnimatorStateInfo& i) { return i.length; })
        .Getter("loop", [](Engine::AnimatorStateInfo& i) { return i.loop; })
        .Method("IsName", [](Engine::AnimatorStateInfo& i, std::string name) { return i.IsName(name); });
    ClassBuilder<Animator> animator(L, "Engine.Animator");
    // The argument orders differ between the requests: Play takes the layer right after the state,
    // the cross-fades take the duration first. So a:Play("Walk", 0) matches a:CrossFade("Walk",
    // 0.25, 0, 0), where 0.25 is the duration and the last 0 the offset.
    animator.Base<Engine::Component>()
        .Static("StringToHash", [](std::string name) { return Animator::StringToHash(name); })
        .Method("Play", [](Animator& a, std::string state, int layer) { a.Play(state, layer); })
        .Method("CrossFade", [](Animator& a, std::string state, float duration, int layer,
                                float offset) { a.CrossFade(state, duration, layer, offset); })
        .Method("CrossFadeInFixedTime", [](Animator& a, std::string state, float duration, int layer,
                                           float offset) { a.CrossFadeInFixedTime(state, duration, layer, offset); })
        .Method("Update", [](Animator& a, float deltaTime) { a.Update(deltaTime); })
        .Method("GetCurrentAnimatorStateInfo",
                [](Animator& a, int layer) {
                    // The script gets its own copy, a snapshot of this moment. Its normalizedTime
                    // does not advance, so a script that waits for a state to finish must call the
                    // method again for each check.
                    return std::make_shared<Engine::AnimatorStateInfo>(a.GetCurrentAnimatorStateInfo(layer));
                })
        .Method("GetNextAnimatorStateInfo",
                [](Animator& a, int layer) {
                    // Copied for the same reason as the current state's info.
                    return std::make_shared<Engine::AnimatorStateInfo>(a.GetNextAnimatorStateInfo(layer));
                })
        .Method("IsInTransition", [](Animator& a, int layer) { return a.IsInTransition(layer); })
        .Method("SetLayerWeight", [](Animator& a, int layer, float weight) { a.SetLayerWeight(layer, weight); })
        .Method("GetLayerWeight", [](Animator& a, int layer) { return a.GetLayerWeight(layer); });
    AsComponent<Animator>(animator);
    // These are statics with the animator as first argument, called with a dot and not a colon.
    ClassBuilder<Engine::AnimatorHelper>(L, "Tamsel.AnimatorHelper")
        .Static("ForceCrossFade",
                [](std::shared_ptr<Animator> a, std::string state, float duration, int layer, float offset) {
                    // The helper takes a reference, so a null animator has to be caught before it
                    // is dereferenced; the call then does nothing and raises no error.
                    if (a) Engine::AnimatorHelper::ForceCrossFade(*a, state, duration, layer, offset);
                })
        .Static("ForceCrossFadeInFixedTime",
                [](std::shared_ptr<Animator> a, std::string state, float duration, int layer, float offset) {
                    // Same null rule as ForceCrossFade.
                    if (a) Engine::AnimatorHelper::ForceCrossFadeInFixedTime(*a, state, duration, layer, offset);
                });
    // The controller lives for the process; the scripts hold it without owning it.
    ClassBuilder<AIDetect>(L, "Tamsel.AIDetect")
        .StaticGetter("Instance",
                      [] { return std::shared_ptr<AIDetect>(std::shared_ptr<void>(), &AIDetect::Instance()); })
        .Method("SetAIDetectType", [](AIDetect& d, int type) { d.SetAIDetectType(static_cast<AIDetectType>(type)); })
        .Method("StartCapture", [](AIDetect& d, int type) { return d.StartCapture(static_cast<AIDetectType>(type)); })
        .Method("StopCapture", [](AIDetect& d) { return d.StopCapture(); })
        .Method("DetectResult", [](AIDetect& d, std::string result) { d.DetectResult(std::move(result)); })
        .Getter("isCapture", [](AIDetect& d) { return d.isCapture(); });
}

}  // namespace Tamsel::Bindings
