/*
 * Passes Init, Update and Destroy on to the sub-modules in mgrList, where Init puts the time
 * module.
 */
#include "core/timer/LogicModule.h"

namespace Tamsel::Common {

void LogicModule::Init() {
    timeModule = std::make_shared<TimeModule>();
    timeModule->Init();
    mgrList.push_back(timeModule);
}

void LogicModule::Update() {
    for (size_t i = 0; i < mgrList.size(); ++i) {
        // The copied pointer keeps the module alive even if its Update changes the list.
        const auto module = mgrList[i];
        module->Update();
    }
}

void LogicModule::Destroy() {
    for (size_t i = 0; i < mgrList.size(); ++i) {
        const auto module = mgrList[i];
        module->Destroy();
    }
}

}  // namespace Tamsel::Common
