// Measures what a frame costs: WaypointDistance.asi beside the frame floor plugin, each run in
// the stand-in ScriptHookRDR2.dll's frame loop with a keyboard and a clock of this program's,
// in alternating rounds, in three cases. Prints the median nanoseconds per frame of each, their
// ratio, and what one save costs. Wine's own profile functions write DistanceSettings.ini.
//
// Usage: frame_cost [ROUNDS]   (default 300), run in a folder holding the DLLs.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../e2e/import_slots.h"
#include "../e2e/simulated_game.h"

namespace {

const char plugin[] = "WaypointDistance.asi";
const char floorPlugin[] = "frame_floor_plugin.asi";

bool keysHeld[256];
DWORD clockMs = 100000;

SHORT WINAPI hostGetAsyncKeyState(int key) { return keysHeld[key & 0xFF] ? static_cast<SHORT>(0x8000) : 0; }

DWORD WINAPI hostGetTickCount() { return clockMs; }

struct Case {
    const char *name;
    bool waypoint;
    bool arrowHeld;
    int frames; // timed in each round, after the warm-up
    double target;
};

// An arrow held past its 300 ms rest steps and saves in every frame after the warm-up.
const Case cases[] = {{"no waypoint", false, false, 1000, 1.03},
                      {"with the label", true, false, 1000, 1.04},
                      {"Left Ctrl + arrow held", true, true, 20, 1.05}};
const int warmUpFrames = 24;

LARGE_INTEGER frequency;
SimulatedGame *game;

void runFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        clockMs += 16;
        game->runFrame();
    }
}

// Nanoseconds per frame of one round, or a negative figure when the DLL does not load.
double frameCost(const char *file, const Case &c) {
    DeleteFileA("DistanceSettings.ini");
    HMODULE module = LoadLibraryA(file);
    if (!module ||
        !patchImport(module, "USER32.dll", "GetAsyncKeyState", reinterpret_cast<void *>(hostGetAsyncKeyState)) ||
        !patchImport(module, "KERNEL32.dll", "GetTickCount", reinterpret_cast<void *>(hostGetTickCount)))
        return -1.0;
    game->waypointSet = c.waypoint;
    keysHeld[VK_LCONTROL] = keysHeld[VK_RIGHT] = c.arrowHeld;
    runFrames(warmUpFrames);
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    runFrames(c.frames);
    QueryPerformanceCounter(&end);
    FreeLibrary(module);
    return static_cast<double>(end.QuadPart - start.QuadPart) * 1e9 / frequency.QuadPart / c.frames;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 300;
    QueryPerformanceFrequency(&frequency);
    HMODULE hook = LoadLibraryA("ScriptHookRDR2.dll");
    auto simulatedGame = hook ? reinterpret_cast<SimulatedGameFunction>(
                                    reinterpret_cast<void (*)()>(GetProcAddress(hook, "simulatedGame")))
                              : nullptr;
    if (!simulatedGame) {
        std::printf("error: the stand-in ScriptHookRDR2.dll does not load\n");
        return 1;
    }
    game = simulatedGame();
    game->playerHandle = 42;
    const float player[3] = {80, 195, 110};
    std::copy(player, player + 3, game->player);
    game->waypoint[0] = 100;
    game->waypoint[1] = 200;

    std::printf("Frame cost under Wine, median ns per frame of %d alternating rounds:\n", rounds);
    std::printf("  %-24s %12s %12s %7s\n", "case", plugin, "floor", "ratio");
    std::vector<double> pluginMedians;
    for (const Case &c : cases) {
        std::vector<double> pluginTimes;
        std::vector<double> floorTimes;
        for (int round = 0; round < rounds + 5; ++round) {
            // Each pair is taken in turn in both orders, so that neither always goes first.
            bool pluginFirst = round % 2 == 0;
            double first = frameCost(pluginFirst ? plugin : floorPlugin, c);
            double second = frameCost(pluginFirst ? floorPlugin : plugin, c);
            if (first < 0 || second < 0) {
                std::printf("error: %s does not load\n", (first < 0) == pluginFirst ? plugin : floorPlugin);
                return 1;
            }
            if (round >= 5) {
                pluginTimes.push_back(pluginFirst ? first : second);
                floorTimes.push_back(pluginFirst ? second : first);
            }
        }
        double pluginMedian = median(pluginTimes);
        double floorMedian = median(floorTimes);
        pluginMedians.push_back(pluginMedian);
        std::printf("  %-24s %12.1f %12.1f %7.3f  (target: at most %.2f)\n", c.name, pluginMedian, floorMedian,
                    pluginMedian / floorMedian, c.target);
    }
    std::printf("A save (three profile writes) costs the plugin about %.2f ms a frame under Wine.\n",
                (pluginMedians[2] - pluginMedians[1]) / 1e6);
    return 0;
}
