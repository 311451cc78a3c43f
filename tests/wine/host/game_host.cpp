// A Windows console program that stands in for the game: it reads a scenario, checks every line
// of it, then plays it with WaypointDistance.asi and the stand-in ScriptHookRDR2.dll from its own
// folder, prints the settings file at the end, draws the last frame into a picture there, which
// the calling script names, and writes the frame's values beside it.
//
// Usage: game_host SCENARIO SVG VALUES

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "picture.h"
#include "play.h"
#include "scenario.h"
#include "settings/settings.h"

int main(int argc, char **argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc != 4) {
        std::printf("usage: game_host SCENARIO SVG VALUES\n");
        return 2;
    }
    std::vector<Step> steps;
    if (!readScenario(argv[1], steps))
        return 2;

    Play play;
    bool passed = play.run(steps, argv[1]);
    std::string settings = play.readSettingsFile();
    settings.erase(std::remove(settings.begin(), settings.end(), '\r'), settings.end());
    if (settings.empty())
        std::printf("no settings file was written\n");
    else
        std::printf("%s:\n%s", std::strrchr(settingsPath, '\\') + 1, settings.c_str());
    const char *unwritten = !writePicture(argv[2], play.lastLabel()) ? argv[2]
                            : !play.writeLastFrame(argv[3])          ? argv[3]
                                                                     : nullptr;
    if (unwritten) {
        std::printf("error: cannot write %s\n", unwritten);
        return 1;
    }
    if (passed)
        play.describeLastFrame();
    return passed ? 0 : 1;
}
