// The floor plugins' DLL entry point: it registers and unregisters each floor's script exactly
// as the plugin's DllMain does its own, so that a floor differs from the plugin only in its script.

#include "host/platform.h"
#include "host/script_hook.h"

// Each floor plugin's script: runs its frame loop and never returns.
void floorScript();

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        scriptRegister(module, floorScript);
    else if (reason == DLL_PROCESS_DETACH)
        scriptUnregister(module);
    return TRUE;
}
