// Playing a checked scenario in the simulated game: the plugin loaded from the current folder,
// frames run on the host's clock with the keys held, and what each frame shows and saves printed
// whenever it changes. The commands' rows call these steps.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "plugin_host.h"
#include "scenario.h"

class Play {
  public:
    // Runs the steps in order and stops at the first that fails.
    bool run(const std::vector<Step> &steps, const char *scenario);

    bool load();
    // Takes ScriptHookRDR2.dll out of the game folder for a load that the loader must refuse.
    bool loadRefused();
    bool unload();
    bool runFrames(int count);
    // Moves the character in a straight line to the point, one stride a frame.
    bool walk(Position to, int frames);
    void hold(const std::vector<int> &keys);
    void wait(int ms) { pluginHost::clockMs += static_cast<std::uint32_t>(ms); }
    void noteSettingsFile() { lastSettings_ = readSettingsFile(); }

    // Reports a failed step, naming the scenario's line; always false.
    bool fail(const std::string &message);

    // The simulated game of the stand-in hook, opened on first use; null, after a failure, when
    // the hook is not in the game folder.
    SimulatedGame *game();
    HMODULE plugin() const { return plugin_; }
    int registersAtLoad() const { return registersAtLoad_; }
    std::uint32_t callsAtLoad() const { return callsAtLoad_; }
    // The last label any frame drew since the plugin was loaded, for the picture.
    const DrawnText *lastLabel() const { return labelShown_ ? &lastLabel_ : nullptr; }

    std::string readSettingsFile() const;
    // One sentence on the last frame: the label, where the character stood and the waypoint lay.
    void describeLastFrame() const;
    // The last frame's values, one "key: value" a line, for a script to compare: the label's text,
    // place, scale and size index (-1 for a scale not in the table) where one was drawn, the
    // number of sizes, the default place, and where the character stood and the waypoint lay.
    bool writeLastFrame(const char *path) const;

  private:
    void reportFrame();

    pluginHost::StandInHook hook_{};
    HMODULE plugin_ = nullptr;
    const char *scenario_ = "";
    int line_ = 0;
    int registersAtLoad_ = 0;
    std::uint32_t callsAtLoad_ = 0;
    std::string lastShown_;
    std::string lastSettings_;
    DrawnText lastLabel_{};
    bool labelShown_ = false;
};
