// The build switches that the script host, the host bridge and the scripts read. Plain
// static fields, so the scripts' binding can expose each as one line.
#pragma once

namespace Tamsel {

struct AppSettings {
    // Run the script assembly in the bytecode interpreter; the development launcher turns it
    // off to load the assembly directly. The scripts may set it.
    static inline bool UseILRuntime = true;
    // Take the script assembly from the content catalog ("HotScriptDll") instead of the
    // development folder.
    static inline bool UseBundleDll = true;
    // Read by nothing in the module; the scripts can read it.
    static inline bool UNITY_EDITOR = false;
    // While true the native facade reports the network as reachable; the development
    // launcher sets it. The scripts may set it.
    static inline bool OfflineDebug = false;
};

}  // namespace Tamsel
