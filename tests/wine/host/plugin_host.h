// The host's side of the plugin under Wine, shared by the scenario host and the cost programs:
// the keyboard and the clock that the plugin reads through its patched import slots, loading
// the plugin, and the simulated game in the stand-in ScriptHookRDR2.dll.
#pragma once

#include <cstdint>

#include <windows.h>

#include "simulated_game.h"

namespace pluginHost {

const char pluginFile[] = "WaypointDistance.asi";
const char hookFile[] = "ScriptHookRDR2.dll";

// The keys down, by virtual-key code, and the tick count, as the plugin sees them.
extern bool keysDown[256];
extern std::uint32_t clockMs;

enum class Load { done, refused, withoutKeyboardOrClock };

// Loads a plugin from the current folder and points its imports of GetAsyncKeyState and
// GetTickCount at the host's keyboard and clock. When the loader refuses the plugin,
// GetLastError still tells why; a plugin without those imports is freed again.
Load loadPlugin(const char *file, HMODULE &module);

// The stand-in script hook, loaded from the current folder.
struct StandInHook {
    SimulatedGame *game;
    bool (*runScriptFrame)(); // false when no script is registered
};

// False when the stand-in hook does not load or lacks its exports.
bool openStandInHook(StandInHook &hook);

// One frame of the registered script, 16 ms after the last on the host's clock; false when no
// script is registered.
bool runFrame(const StandInHook &hook);

} // namespace pluginHost
