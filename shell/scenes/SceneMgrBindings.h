// The scripts' SceneMgr: Tamsel.SceneMgr.Instance, LoadAudioScene(name, callback) and
// UnLoadAudioScene(name, callback), with Engine.Scene for the loaded scene. Added to every new
// script state through ScriptRegistrations::AddExtension by the application's wiring.
#pragma once

namespace Tamsel {

// Adds the extension once; later calls do nothing.
void RegisterSceneMgrBindings();

}  // namespace Tamsel
