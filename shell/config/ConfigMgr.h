// The configuration loader: loads the manifest, every table it lists and the build summary
// record from the content, one after another, as a routine on the process-wide routine
// host. The start-up waits until HasInit and fails when HasError.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "core/content/LoadHandle.h"
#include "core/singleton/Singleton.h"
#include "platform/engine/Routine.h"
#include "shell/config/ConfigManifest.h"
#include "shell/config/ConfigTables.h"

namespace Tamsel {

class ConfigMgr : public Common::Singleton<ConfigMgr> {
public:
    using TextHandle = std::shared_ptr<Common::LoadHandle<Catalog::TextAsset>>;

    // True once a load run has finished, whatever its outcome.
    bool HasInit() const { return hasInit_; }
    void set_HasInit(bool value) { hasInit_ = value; }
    // True when a load run met a missing asset (or a manifest or build summary that is no
    // valid JSON).
    bool HasError() const { return hasError_; }
    void set_HasError(bool value) { hasError_ = value; }

    // Every table object loaded, under its manager class; the first one loaded of a class
    // stays.
    std::unordered_map<std::type_index, std::shared_ptr<ConfigTable>> mgrsDic;
    // The manifest of the current load run; none before it is read and when it is missing.
    std::shared_ptr<ConfigManifest> configManifest;

    // Starts a load run on CoroutineHelper and returns at once.
    void Init();

    // The table object of class T, or none.
    template <class T>
    std::shared_ptr<T> Get() const {
        const auto it = mgrsDic.find(std::type_index(typeid(T)));
        return it == mgrsDic.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
    }

    // Loads "Lang_" + AppChannelConfig::Lang + ".txt" through the content loader and installs
    // it as the current-language table. Nothing starts it; the start-up switches the language
    // with I18N::ChangeLang instead.
    Engine::Routine InitCurLangConfig();

private:
    friend class Common::Singleton<ConfigMgr>;
    ConfigMgr() = default;

    Engine::Routine LoadRun();
    Engine::Routine LoadManifest();
    Engine::Routine LoadTables();
    Engine::Routine LoadAppMiscConfig();
    // The asset of a completed load; none, with the error line logged, the handle released
    // and HasError set, when the load delivered nothing.
    std::shared_ptr<Catalog::TextAsset> AssetOrError(const TextHandle& handle, const std::string& errorLine);
    // Reads, finds, stores and registers one table; the error text, or empty.
    std::string InstallTable(const std::string& className, const std::string& bytes);

    bool hasInit_ = false;
    bool hasError_ = false;
};

}  // namespace Tamsel
