/*
 * Runs three independent chains of load, pool and clones that share only effectRoot as the parent
 * of their clones. Each arrival sets its own ready flag and builds its own pool, and the getters
 * and free calls pass through Take and Give, which check both.
 */
#include "room/roleres/AudioRoomEffectMgr_bak.h"

#include "core/content/ResManager.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FindObject.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {

AudioRoomEffectMgr_bak::~AudioRoomEffectMgr_bak() {
    // A manager dropped without OnDestroy: no arrival may reach it any more.
    for (auto* handle : {&load_Effect_Start, &load_Effect_Looping, &load_Effect_End}) {
        // The load callbacks capture this and references to members, so they must not run after
        // destruction. After OnDestroy the handles are empty and this loop does nothing.
        if (*handle) (*handle)->Release();
    }
}

void AudioRoomEffectMgr_bak::Init() {
    auto dynamicRoot = Engine::FindActiveObject("DynamicRoot");
    // Made before the loads start, because the pools' clone factory puts its clones under it.
    effectRoot = Engine::GameObject::Create("Effect_Root");
    if (dynamicRoot) {
        effectRoot->SetParent(dynamicRoot);
    } else {
        Engine::Console::LogWarning(
            "AudioRoomEffectMgr_bak: no DynamicRoot in the loaded scenes, Effect_Root stays at the scene root");
    }
    load_Effect_Start = LoadEffect(kEffectStartAddress, effect_Start_Init_, effect_Start_Pool);
    load_Effect_Looping = LoadEffect(kEffectLoopingAddress, effect_Looping_Init_, effect_Looping_Pool);
    load_Effect_End = LoadEffect(kEffectEndAddress, effect_End_Init_, effect_End_Pool);
}

AudioRoomEffectMgr_bak::TemplateHandle AudioRoomEffectMgr_bak::LoadEffect(const char* address, bool& ready,
                                                                          std::unique_ptr<EffectPool>& pool) {
    return Common::ResManager::Instance().LoadAssetAsync<Catalog::TemplateAsset>(
        address, [this, &ready, &pool](std::shared_ptr<Catalog::TemplateAsset> effect) {
            // Set even when the arrived template is null; the pool then exists, but its factory
            // gives none.
            ready = true;
            // No get or release actions; the pool takes a clone freed twice twice.
            pool = std::make_unique<EffectPool>(
                nullptr, nullptr,
                [this, effect]() -> GameObjectPtr {
                    // The pool's factory holds the template itself, and it stops making clones
                    // once effectRoot is gone.
                    if (!effect || !Engine::IsAlive(effectRoot)) return nullptr;
                    auto clone = effect->Instantiate(effectRoot);
                    clone->SetActive(false);
                    return clone;
                },
                false);
        });
}

AudioRoomEffectMgr_bak::GameObjectPtr AudioRoomEffectMgr_bak::Take(bool ready,
                                                                   const std::unique_ptr<EffectPool>& pool) {
    return ready && pool ? pool->Get() : nullptr;
}

void AudioRoomEffectMgr_bak::Give(bool ready, const std::unique_ptr<EffectPool>& pool, const GameObjectPtr& go) {
    // A clone destroyed while on loan is dropped here, so it is not stored for the next borrower.
    if (Engine::IsAlive(go) && ready && pool) pool->Release(go);
}

void AudioRoomEffectMgr_bak::OnDestroy() {
    // At shutdown the engine may already be gone, and then there is nothing to ask for the
    // destruction.
    if (Engine::IsAlive(effectRoot) && Engine::Engine::HasCurrent()) Engine::Engine::Current().Destroy(effectRoot);
    effectRoot.reset();
    auto& loader = Common::ResManager::Instance();
    for (auto* handle : {&load_Effect_Start, &load_Effect_Looping, &load_Effect_End}) {
        if (!*handle) continue;
        loader.Release(*handle);
        // Emptied so that the destructor does not release the same load a second time.
        handle->reset();
    }
}

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
