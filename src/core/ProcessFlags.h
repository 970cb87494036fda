// The two flags that carry information from one scene to the other without being stored: false at
// every process start, never written to the settings store.
//
// Game code reaches them under the names the game uses: the level controller exposes
// `GameManager::returnMM` and the ad placement code `ConstantClass::appOpenAdOneTime`, each as a
// static reference to the member here (`static inline bool& returnMM = ProcessFlags::returnMM;`),
// so there is exactly one flag however it is named.
#pragma once

namespace ah {

struct ProcessFlags {
    /// Set by the in-game "home" command as it loads the main menu; cleared each time the level
    /// controller is enabled; read by the main menu to tell a return from a level from a cold start.
    static bool returnMM;
    /// Set once the main menu has requested the app-open ad; never cleared: one request per process.
    static bool appOpenAdOneTime;
};

}  // namespace ah
