// The registry of the reference room's managers: at most one manager per concrete type,
// keyed by that type, in registration order, shared by the whole process.
//
// Each manager type names itself explicitly for the registry's log line:
//
//   class AudioRoomRoleMgr_bak : public BaseGameManager_bak {
//   public:
//       static constexpr const char* kFullName = "Tamsel.HotScripts.AudioRoom_Bak.AudioRoomRoleMgr_bak";
//   };
//
// Main thread only. The room's lines go to the engine console only.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

class BaseGameManager_bak {
public:
    enum class WorkStatus : int { Inited = 0, Started = 1, Destroyed = 2 };

    BaseGameManager_bak() = default;
    virtual ~BaseGameManager_bak();
    BaseGameManager_bak(const BaseGameManager_bak&) = delete;
    BaseGameManager_bak& operator=(const BaseGameManager_bak&) = delete;

    // The manager's own steps; no engine notification calls them.
    virtual void Init() { State = WorkStatus::Inited; }
    virtual void Start() { State = WorkStatus::Started; }
    virtual void Refresh() {}
    virtual void OnDestroy() { State = WorkStatus::Destroyed; }

    // A persistent manager survives Destroy<T> and DestroyAll.
    bool IsPersistence = false;
    WorkStatus State = WorkStatus::Inited;

    // Creates, registers and initialises the manager of type T with these constructor
    // arguments; when one is registered already, logs "BaseGameManager: already exsit "
    // and T's full name and returns that one (Init is not called again).
    template <class T, class... Args>
    static std::shared_ptr<T> NewMgr(Args&&... args) {
        if (auto existing = FindMgr<T>()) {
            LogAlreadyExists(T::kFullName);
            return existing;
        }
        auto manager = std::make_shared<T>(std::forward<Args>(args)...);
        Register(typeid(T), T::kFullName, manager);
        manager->Init();
        return manager;
    }
    template <class T>
    static std::shared_ptr<T> FindMgr() {
        return std::static_pointer_cast<T>(Find(typeid(T)));
    }
    // The lookup all room code uses; the same as FindMgr.
    template <class T>
    static std::shared_ptr<T> Instance() {
        return FindMgr<T>();
    }
    // Unregisters, then finishes, the manager of type T; false when none is registered or it
    // is persistent.
    template <class T>
    static bool Destroy() {
        return Destroy(typeid(T));
    }
    // Finishes every manager that is not persistent, in registration order, each while it is
    // still registered, then unregisters them. The walk goes over a copy of the registration
    // order: managers registered meanwhile stay, and none is finished twice.
    static void DestroyAll();

    // --- by type identity and full name, for callers without the C++ type (the scripts)
    static std::shared_ptr<BaseGameManager_bak> Find(std::type_index type);
    static std::shared_ptr<BaseGameManager_bak> FindByName(const std::string& fullName);
    static bool Destroy(std::type_index type);
    // The registered full names, in registration order.
    static std::vector<std::string> RegisteredNames();
    // Empties the registry without finishing anyone (tests).
    static void ResetForTesting();

private:
    struct Entry {
        std::type_index type;
        std::string fullName;
        std::shared_ptr<BaseGameManager_bak> manager;
    };
    static std::vector<Entry>& Registry();
    static void Register(std::type_index type, std::string fullName, std::shared_ptr<BaseGameManager_bak> manager);
    static void LogAlreadyExists(const std::string& fullName);
    // Calls OnDestroy unless the registry did so already.
    void Finish();

    bool finished_ = false;
};
