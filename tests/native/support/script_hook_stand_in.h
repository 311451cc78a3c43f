// The stand-in ScriptHookRDR2 of the Linux tests: the six hook functions pass the script's
// registration, waits and native calls on to one simulated game, which the tests set and read.
#pragma once

#include "simulated_game.h"

namespace standIn {

extern SimulatedGame game;

// Thrown from scriptWait at the wait numbered stopAfterWaits (counted from 1), to leave
// scriptMain's endless loop; 0 never stops it.
struct ScriptStopped {};
extern int stopAfterWaits;

// Called at every wait, before a stop, so that a test can look at each frame as it ends.
extern void (*atEachWait)();

// A new game with no waypoint, the character at the origin, and nothing recorded.
void resetGame();

} // namespace standIn
