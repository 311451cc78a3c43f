// Stand-in for ScriptHookRDR2 in the unit tests: records registration, waits and every native
// call with its argument slots, and answers natives with scripted result slots. The distance
// native measures its arguments as the game does (game_distance.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game_distance.h"
#include "host/platform.h"
#include "native_hashes.h"

namespace fakeHook {

struct NativeCall {
    std::uint64_t hash;
    std::array<std::uint64_t, 8> args;
    std::size_t argCount;
    // For createVarString: the text its last argument pointed at while it ran, since the
    // plugin's buffer is gone once the frame's drawing returns.
    char text[64];
};

// Thrown from scriptWait once the scripted number of frames has run, to leave scriptMain.
struct ScriptStopped {};

extern HINSTANCE registeredModule;
extern void (*registeredEntry)();
extern int registerCount;
extern HINSTANCE unregisteredModule;
extern int unregisterCount;
extern int waitCount;
extern unsigned long lastWaitMs;
extern int stopAfterWaits;

void reset();

// Forgets the recorded native calls and keeps everything else.
void clearCalls();

// The result slots a native answers with from now on; unscripted natives answer junk, but for
// the distance native, which measures its arguments.
void setResult(std::uint64_t hash, std::array<std::uint64_t, 3> slots);

struct Position {
    float x;
    float y;
    float z;
};

// A game with no map waypoint: waypointActive answers 0 with junk in its high half.
void setNoWaypoint();

// A place on the map: the game's waypoint has no height of its own.
struct MapPoint {
    float x;
    float y;
};

// A game with a waypoint, answered at height 0; every result slot carries junk in its high half.
void setWaypoint(MapPoint waypoint, std::uint32_t playerHandle, Position player, std::uint64_t textPointer);

std::size_t callCount();
const NativeCall &call(std::size_t index);

// A result slot holding a 32-bit value in its low half and junk in its high half.
std::uint64_t slotWithJunk(std::uint32_t low);
std::uint64_t floatSlotWithJunk(float value);

} // namespace fakeHook
