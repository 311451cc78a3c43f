// Measures what the plugin costs under Wine beside a floor plugin built by the same recipe, in
// alternating rounds, each pair taken in both orders, and prints the medians and their ratio:
//   load    LoadLibrary + FreeLibrary, beside floor_plugin.asi, with the stand-in hook loaded;
//   frame   ns per frame in the stand-in hook's frame loop, beside frame_floor_plugin.asi, with
//           the host's keyboard and clock: without a waypoint, with the label, and with Left
//           Ctrl + an arrow held past its rest (every frame saves, through Wine's own profile
//           functions); then what one save costs.
//
// Usage: cost load|frame [ROUNDS]   (default 2000 and 300), run in a folder holding the DLLs.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "controls/hotkeys.h"
#include "plugin_host.h"
#include "settings/settings.h"

namespace {

const char *const plugin = pluginHost::pluginFile;

LARGE_INTEGER frequency;
pluginHost::StandInHook hook;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Medians {
    double plugin;
    double floor;
};

// Measures the plugin and the floor in turn, keeping the rounds after warmUp pairs; a negative
// measure means the DLL did not load (or, for a frame, lacks its keyboard and clock imports),
// and the run stops there, saying which.
bool alternate(const char *floor, int rounds, int warmUp, const std::function<double(const char *)> &measure,
               Medians &medians) {
    std::vector<double> pluginTimes;
    std::vector<double> floorTimes;
    for (int round = 0; round < warmUp + rounds; ++round) {
        bool pluginFirst = round % 2 == 0;
        double first = measure(pluginFirst ? plugin : floor);
        double second = measure(pluginFirst ? floor : plugin);
        double pluginTime = pluginFirst ? first : second;
        double floorTime = pluginFirst ? second : first;
        if (pluginTime < 0 || floorTime < 0) {
            std::printf("error: %s does not load\n", pluginTime < 0 ? plugin : floor);
            return false;
        }
        if (round >= warmUp) {
            pluginTimes.push_back(pluginTime);
            floorTimes.push_back(floorTime);
        }
    }
    medians = Medians{median(pluginTimes), median(floorTimes)};
    return true;
}

double elapsed(const LARGE_INTEGER &start, double unitsPerSecond) {
    LARGE_INTEGER end;
    QueryPerformanceCounter(&end);
    return static_cast<double>(end.QuadPart - start.QuadPart) * unitsPerSecond / frequency.QuadPart;
}

// One load and unload in microseconds.
double loadAndFree(const char *file) {
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    HMODULE module = LoadLibraryA(file);
    if (module)
        FreeLibrary(module);
    return module ? elapsed(start, 1e6) : -1.0;
}

int loadCost(int rounds) {
    const char floor[] = "floor_plugin.asi";
    Medians medians;
    if (!alternate(floor, rounds, 50, loadAndFree, medians))
        return 1;
    std::printf("LoadLibrary + FreeLibrary, median of %d alternating rounds:\n", rounds);
    std::printf("  %-22s %8.1f us\n", plugin, medians.plugin);
    std::printf("  %-22s %8.1f us\n", floor, medians.floor);
    std::printf("  ratio %.2f (target: at most 1.10)\n", medians.plugin / medians.floor);
    return 0;
}

struct FrameCase {
    const char *name;
    bool waypoint;
    bool arrowHeld;
    int frames; // timed in each round, after the warm-up
    double target;
};

// An arrow held past its rest steps and saves in every frame after the warm-up.
const FrameCase frameCases[] = {{"no waypoint", false, false, 1000, 1.03},
                                {"with the label", true, false, 1000, 1.04},
                                {"Left Ctrl + arrow held", true, true, 20, 1.05}};
const int warmUpFrames = 24;

void runFrames(int count) {
    for (int frame = 0; frame < count; ++frame)
        pluginHost::runFrame(hook);
}

// Nanoseconds per frame of one round.
double frameCost(const char *file, const FrameCase &c) {
    DeleteFileA(settingsPath);
    HMODULE module;
    if (pluginHost::loadPlugin(file, module) != pluginHost::Load::done)
        return -1.0;
    hook.game->waypointSet = c.waypoint;
    pluginHost::keysDown[controlKey] = pluginHost::keysDown[rightKey] = c.arrowHeld;
    runFrames(warmUpFrames);
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    runFrames(c.frames);
    double nanoseconds = elapsed(start, 1e9) / c.frames;
    FreeLibrary(module);
    return nanoseconds;
}

int frameCost(int rounds) {
    const char floor[] = "frame_floor_plugin.asi";
    hook.game->character = {80, 195, 110};
    hook.game->waypoint = {100, 200};
    std::printf("Frame cost under Wine, median ns per frame of %d alternating rounds:\n", rounds);
    std::printf("  %-24s %12s %12s %7s\n", "case", plugin, "floor", "ratio");
    std::vector<double> pluginMedians;
    for (const FrameCase &c : frameCases) {
        Medians medians;
        auto costOfCase = [&c](const char *file) { return frameCost(file, c); };
        if (!alternate(floor, rounds, 5, costOfCase, medians))
            return 1;
        pluginMedians.push_back(medians.plugin);
        std::printf("  %-24s %12.1f %12.1f %7.3f  (target: at most %.2f)\n", c.name, medians.plugin, medians.floor,
                    medians.plugin / medians.floor, c.target);
    }
    std::printf("A save (three profile writes) costs the plugin about %.2f ms a frame under Wine.\n",
                (pluginMedians[2] - pluginMedians[1]) / 1e6);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    bool load = argc > 1 && std::strcmp(argv[1], "load") == 0;
    if (argc < 2 || (!load && std::strcmp(argv[1], "frame") != 0)) {
        std::printf("usage: cost load|frame [ROUNDS]\n");
        return 2;
    }
    int rounds = argc > 2 ? std::atoi(argv[2]) : load ? 2000 : 300;
    if (rounds < 1) {
        std::printf("error: ROUNDS must be a whole number of at least 1\n");
        return 2;
    }
    QueryPerformanceFrequency(&frequency);
    if (!pluginHost::openStandInHook(hook)) {
        std::printf("error: the stand-in ScriptHookRDR2.dll does not load\n");
        return 1;
    }
    return load ? loadCost(rounds) : frameCost(rounds);
}
