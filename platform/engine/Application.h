// Process-wide facts and requests of the application that are not frames or scenes: whether
// the internet can be reached (the host's platform tells; the headless host sets it), and the
// two memory requests a screen change makes, unloading assets nothing references and a full
// garbage collection. A headless process holds no unreferenced engine assets and no collector
// of its own, so the requests are counted, for the code and tests that look at them.
#pragma once

namespace Tamsel::Engine {

enum class NetworkReachability : int {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

struct Application {
    // What the platform reports; any state but NotReachable counts as reachable.
    static inline NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;

    static void UnloadUnusedAssets() { ++unloadUnusedAssetsCount; }
    static void CollectGarbage() { ++garbageCollectCount; }
    static inline int unloadUnusedAssetsCount = 0;
    static inline int garbageCollectCount = 0;

    // Reachable, no requests counted (tests).
    static void ResetForTesting() {
        internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        unloadUnusedAssetsCount = 0;
        garbageCollectCount = 0;
    }
};

}  // namespace Tamsel::Engine
