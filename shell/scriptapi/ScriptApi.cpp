/*
 * Hands the script host one named bind function per area of the API. Nothing is bound at this
 * point: the functions need a lua_State, so they are stored as extensions and run for a state
 * later on.
 */
#include "shell/scriptapi/ScriptApi.h"

#include "shell/scriptapi/ScriptApiBindings.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel::ScriptApi {

void Register() {
    ScriptRegistrations::AddExtension("I18N", BindI18N);
    ScriptRegistrations::AddExtension("AppChannelConfig", BindChannelConfig);
    ScriptRegistrations::AddExtension("AppManager", BindAppManager);
    ScriptRegistrations::AddExtension("ConfigMgr", BindConfigTables);
    ScriptRegistrations::AddExtension("SqliteDBHelper", BindSqliteStore);
    ScriptRegistrations::AddExtension("UI components", BindUiComponents);
    ScriptRegistrations::AddExtension("TamselCallInfo", BindTamselCallInfo);
    ScriptRegistrations::AddExtension("media and seats", BindMediaTypes);
}

}  // namespace Tamsel::ScriptApi
