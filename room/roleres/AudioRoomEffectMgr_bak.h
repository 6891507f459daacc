// The reference room's gift effects: the start, flying and hit templates, loaded when the
// manager starts, and one pool of inactive clones per effect under "Effect_Root" (a child of
// the scene object "DynamicRoot"). A borrower activates a clone, places it, deactivates it
// and gives it back; clones are made on demand, reused, and destroyed only with the manager.
//
// An effect whose template has not loaded (or never loads) is unavailable: its get gives
// none and its free is ignored. The pools take the borrower's word: a clone freed twice is
// stored twice.
#pragma once

#include <functional>
#include <memory>

#include "core/content/LoadHandle.h"
#include "core/pool/ObjectPool.h"
#include "platform/catalog/TemplateAsset.h"
#include "platform/engine/GameObject.h"
#include "room/logic/BaseGameManager_bak.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {

class AudioRoomEffectMgr_bak : public BaseGameManager_bak {
public:
    static constexpr const char* kFullName = "Tamsel.HotScripts.AudioRoom_Bak.AudioRoomEffectMgr_bak";
    static constexpr const char* kEffectStartAddress = "Assets/Arts/Effect/Prefabs/Effect_CT_Love_Start.prefab";
    static constexpr const char* kEffectLoopingAddress = "Assets/Arts/Effect/Prefabs/Effect_CT_Love_Gift.prefab";
    static constexpr const char* kEffectEndAddress = "Assets/Arts/Effect/Prefabs/Effect_CT_Love_Hit.prefab";

    using GameObjectPtr = std::shared_ptr<Engine::GameObject>;
    using TemplateHandle = std::shared_ptr<Common::LoadHandle<Catalog::TemplateAsset>>;
    using EffectPool = Common::ObjectPool<Engine::GameObject>;

    ~AudioRoomEffectMgr_bak() override;
    // Makes "Effect_Root" under "DynamicRoot" and starts the three template loads.
    void Init() override;
    void Start() override {}
    // Destroys "Effect_Root" with every clone and releases the loads still held.
    void OnDestroy() override;

    // A free clone of the effect (the most recently freed, else a new inactive one), or none
    // while its template has not loaded.
    GameObjectPtr GetEffect_Start() { return Take(effect_Start_Init_, effect_Start_Pool); }
    GameObjectPtr GetEffect_Looping() { return Take(effect_Looping_Init_, effect_Looping_Pool); }
    GameObjectPtr GetEffect_End() { return Take(effect_End_Init_, effect_End_Pool); }
    // Gives a clone back (the borrower has deactivated it); ignored for none and while the
    // effect's template has not loaded.
    void FreeEffect_Start(const GameObjectPtr& go) { Give(effect_Start_Init_, effect_Start_Pool, go); }
    void FreeEffect_Looping(const GameObjectPtr& go) { Give(effect_Looping_Init_, effect_Looping_Pool, go); }
    void FreeEffect_End(const GameObjectPtr& go) { Give(effect_End_Init_, effect_End_Pool, go); }

    bool effect_Start_Init() const { return effect_Start_Init_; }
    bool effect_Looping_Init() const { return effect_Looping_Init_; }
    bool effect_End_Init() const { return effect_End_Init_; }

    TemplateHandle load_Effect_Start;
    TemplateHandle load_Effect_Looping;
    TemplateHandle load_Effect_End;
    std::unique_ptr<EffectPool> effect_Start_Pool;
    std::unique_ptr<EffectPool> effect_Looping_Pool;
    std::unique_ptr<EffectPool> effect_End_Pool;
    GameObjectPtr effectRoot;

private:
    // Starts one template load whose arrival sets `ready` and makes `pool`.
    TemplateHandle LoadEffect(const char* address, bool& ready, std::unique_ptr<EffectPool>& pool);
    static GameObjectPtr Take(bool ready, const std::unique_ptr<EffectPool>& pool);
    static void Give(bool ready, const std::unique_ptr<EffectPool>& pool, const GameObjectPtr& go);

    bool effect_Start_Init_ = false;
    bool effect_Looping_Init_ = false;
    bool effect_End_Init_ = false;
};

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
