// The six script hook functions, each a thin pass to the simulated game.

#include "script_hook_stand_in.h"

#include "host/script_hook.h"

namespace standIn {

// The single simulated game that every hook function forwards to; tests set it up and read it back
// between frames.
SimulatedGame game;
int stopAfterWaits;
void (*atEachWait)();

// Replaces the whole game with a fresh one and clears both test controls, so nothing carries over
// from an earlier test.
void resetGame() {
    game = SimulatedGame{};
    stopAfterWaits = 0;
    atEachWait = nullptr;
}

} // namespace standIn

using standIn::game;

extern "C" {

void scriptRegister(HINSTANCE module, void (*entry)()) { game.registerScript(module, entry); }

void scriptUnregister(HINSTANCE module) { game.unregisterScript(module); }

// The test's hook runs before the stop check, so a test also sees the frame that ends in the stop.
void scriptWait(unsigned long ms) {
    game.wait(ms);
    if (standIn::atEachWait)
        standIn::atEachWait();
    // The throw unwinds out of the script's endless loop.
    if (static_cast<int>(game.waitCount) == standIn::stopAfterWaits)
        throw standIn::ScriptStopped{};
}

void nativeInit(std::uint64_t hash) { game.beginCall(hash); }

void nativePush64(std::uint64_t value) { game.pushArg(value); }

std::uint64_t *nativeCall() { return game.runCall(); }
}
