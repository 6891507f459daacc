/*
 * Keeps the managers in one process-wide vector and searches it linearly, so registration order is
 * also the order in which DestroyAll works. The header's templates supply the type key and check
 * for duplicates before Register, which appends without looking. Both ways of destroying go
 * through Finish, whose flag holds the registry to one OnDestroy per manager.
 */
#include "room/logic/BaseGameManager_bak.h"

#include <algorithm>

#include "platform/engine/Console.h"

BaseGameManager_bak::~BaseGameManager_bak() = default;

std::vector<BaseGameManager_bak::Entry>& BaseGameManager_bak::Registry() {
    // Built on first use, so a registration from another file's static initialiser finds it ready.
    static std::vector<Entry> registry;
    return registry;
}

void BaseGameManager_bak::Register(std::type_index type, std::string fullName,
                                   std::shared_ptr<BaseGameManager_bak> manager) {
    Registry().push_back({type, std::move(fullName), std::move(manager)});
}

void BaseGameManager_bak::LogAlreadyExists(const std::string& fullName) {
    Tamsel::Engine::Console::LogError("BaseGameManager: already exsit " + fullName);
}

void BaseGameManager_bak::Finish() {
    if (finished_) return;
    // Set before OnDestroy, so a nested Destroy or DestroyAll cannot finish this manager a second
    // time.
    finished_ = true;
    OnDestroy();
}

std::shared_ptr<BaseGameManager_bak> BaseGameManager_bak::Find(std::type_index type) {
    for (const auto& e : Registry()) {
        if (e.type == type) return e.manager;
    }
    return nullptr;
}

std::shared_ptr<BaseGameManager_bak> BaseGameManager_bak::FindByName(const std::string& fullName) {
    for (const auto& e : Registry()) {
        if (e.fullName == fullName) return e.manager;
    }
    return nullptr;
}

bool BaseGameManager_bak::Destroy(std::type_index type) {
    auto& registry = Registry();
    auto it = std::find_if(registry.begin(), registry.end(), [&](const Entry& e) { return e.type == type; });
    if (it == registry.end() || it->manager->IsPersistence) return false;
    // This copy keeps the manager alive past the erase, which may drop the last other reference.
    // OnDestroy then runs with the type already unregistered, unlike in DestroyAll.
    auto manager = it->manager;
    registry.erase(it);
    manager->Finish();
    return true;
}

void BaseGameManager_bak::DestroyAll() {
    const std::vector<Entry> walk = Registry();
    std::vector<Entry> finished;
    for (const auto& entry : walk) {
        // Skip those that left the registry (or were replaced) during an earlier OnDestroy.
        if (Find(entry.type) != entry.manager || entry.manager->IsPersistence || entry.manager->finished_) continue;
        finished.push_back(entry);
        entry.manager->Finish();  // still registered, so other managers can look it up
    }
    auto& registry = Registry();
    for (const auto& done : finished) {
        // Compares the pointer as well as the type: if an OnDestroy destroyed a finished manager
        // and registered a new one of its type, the new one stays.
        std::erase_if(registry, [&](const Entry& e) { return e.type == done.type && e.manager == done.manager; });
    }
}

std::vector<std::string> BaseGameManager_bak::RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& e : Registry()) names.push_back(e.fullName);
    return names;
}

void BaseGameManager_bak::ResetForTesting() { Registry().clear(); }
