// The stand-in ScriptHookRDR2.dll: the six script hook functions under their decorated names,
// each a thin pass to the simulated game, and the script run on a fiber of its own, so that one
// switch into it is one frame (scriptWait switches back). Its two plain exports give the host
// the game and the frame.

#include <windows.h>

#include "host/script_hook.h"
#include "simulated_game.h"

namespace {

SimulatedGame game;
LPVOID hostFiber;
LPVOID scriptFiber;

void CALLBACK scriptFiberMain(LPVOID) {
    game.scriptEntry();
    for (;;)
        SwitchToFiber(hostFiber);
}

} // namespace

extern "C" {

__declspec(dllexport) SimulatedGame *simulatedGame() { return &game; }

// Runs one frame of the registered script; false when no script is registered.
__declspec(dllexport) bool runScriptFrame() {
    if (!game.scriptEntry)
        return false;
    if (!hostFiber)
        hostFiber = ConvertThreadToFiber(nullptr);
    if (!scriptFiber)
        scriptFiber = CreateFiber(0, scriptFiberMain, nullptr);
    SwitchToFiber(scriptFiber);
    return true;
}

void scriptRegister(HINSTANCE module, void (*entry)()) { game.registerScript(module, entry); }

void scriptUnregister(HINSTANCE module) {
    game.unregisterScript(module);
    if (!game.scriptEntry && scriptFiber) {
        DeleteFiber(scriptFiber);
        scriptFiber = nullptr;
    }
}

void scriptWait(unsigned long ms) {
    game.wait(ms);
    SwitchToFiber(hostFiber);
}

void nativeInit(std::uint64_t hash) { game.beginCall(hash); }

void nativePush64(std::uint64_t value) { game.pushArg(value); }

std::uint64_t *nativeCall() { return game.runCall(); }
}
