// The steps that change the game, the keys, the clock and the plugin, and the report of each
// frame.

#include "play.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "overlay/font_scales.h"
#include "settings/settings.h"

// The settings file is noted before any step runs, so a frame reports a save only when the file
// changes from how the scenario found it.
bool Play::run(const std::vector<Step> &steps, const char *scenario) {
    scenario_ = scenario;
    noteSettingsFile();
    int checks = 0;
    for (const Step &step : steps) {
        // Set before the step runs, so any fail() call inside it names this line of the scenario.
        line_ = step.line;
        if (!step.form->run(*this, step.words))
            return false;
        // Only reached after the step succeeded, so the count holds the expectations met, not just
        // those tried.
        checks += step.form->isCheck ? 1 : 0;
    }
    std::printf("scenario done: %zu steps, %d expectations met\n", steps.size(), checks);
    return true;
}

bool Play::fail(const std::string &message) {
    std::printf("FAILED %s:%d: %s\n", scenario_, line_, message.c_str());
    return false;
}

// The hook is opened lazily. While hook_.game stays null, each call tries to open it again and
// prints another failure.
SimulatedGame *Play::game() {
    if (!hook_.game && !pluginHost::openStandInHook(hook_))
        fail("ScriptHookRDR2.dll is not in the game folder");
    return hook_.game;
}

bool Play::load() {
    if (plugin_)
        return fail("the plugin is loaded already");
    if (!game())
        return false;
    // These counts are taken before LoadLibrary, so expectRegistered can check that loading added
    // exactly one registration and no other calls.
    registersAtLoad_ = hook_.game->registerCount;
    callsAtLoad_ = hook_.game->callCount;
    switch (pluginHost::loadPlugin(pluginHost::pluginFile, plugin_)) {
    case pluginHost::Load::refused:
        return fail("LoadLibrary refused the plugin, error " + std::to_string(GetLastError()));
    case pluginHost::Load::withoutKeyboardOrClock:
        return fail("the plugin does not import GetAsyncKeyState and GetTickCount");
    case pluginHost::Load::done:
        break;
    }
    std::printf("loaded %s\n", pluginHost::pluginFile);
    return true;
}

bool Play::loadRefused() {
    if (GetModuleHandleA(pluginHost::hookFile))
        return fail("ScriptHookRDR2.dll is loaded already, so the loader would take the plugin");
    // The hook is moved aside instead of deleted, so it can be renamed back after the attempt.
    const char away[] = "ScriptHookRDR2.dll.away";
    bool present = GetFileAttributesA(pluginHost::hookFile) != INVALID_FILE_ATTRIBUTES;
    if (present && !MoveFileA(pluginHost::hookFile, away))
        return fail("ScriptHookRDR2.dll cannot be taken out of the game folder");
    HMODULE plugin = LoadLibraryA(pluginHost::pluginFile);
    // Read at once, before FreeLibrary or MoveFileA can overwrite the loader's error.
    DWORD error = GetLastError();
    if (plugin)
        FreeLibrary(plugin);
    // The hook is restored before either outcome is judged, so the folder is put back even when
    // the loader wrongly took the plugin.
    bool restored = !present || MoveFileA(away, pluginHost::hookFile);
    if (plugin)
        return fail("the loader took the plugin without ScriptHookRDR2.dll");
    if (!restored)
        return fail("ScriptHookRDR2.dll cannot be put back into the game folder");
    std::printf("the loader refused %s (error %lu)\n", pluginHost::pluginFile, error);
    return true;
}

bool Play::unload() {
    if (!plugin_)
        return fail("the plugin is not loaded");
    FreeLibrary(plugin_);
    plugin_ = nullptr;
    // Cleared so that lastLabel() reports only labels drawn after the next load, not one left over
    // from this plugin.
    labelShown_ = false;
    std::printf("unloaded %s\n", pluginHost::pluginFile);
    return true;
}

bool Play::runFrames(int count) {
    if (!game())
        return false;
    for (int i = 0; i < count; ++i) {
        // runFrame advances the host clock by 16 ms before each frame, so n frames move the clock
        // n*16 ms.
        if (!pluginHost::runFrame(hook_))
            return fail("no script is registered to run");
        reportFrame();
    }
    return true;
}

bool Play::walk(Position to, int frames) {
    if (!game())
        return false;
    Position from = hook_.game->character;
    for (int frame = 1; frame <= frames; ++frame) {
        // The fraction frame/frames reaches exactly 1 on the last frame, so the walk ends on the
        // target. For example, x from 0 to 30 over 3 frames gives 10, 20, 30. A count of 0 runs no
        // frame and leaves the character where it was.
        auto along = [&](float start, float end) { return start + (end - start) * static_cast<float>(frame) / frames; };
        hook_.game->character = {along(from.x, to.x), along(from.y, to.y), along(from.z, to.z)};
        if (!runFrames(1))
            return false;
    }
    return true;
}

void Play::hold(const std::vector<int> &keys) {
    // Every key is released first, so a hold line lists all the keys that stay down and drops any
    // held before.
    for (bool &down : pluginHost::keysDown)
        down = false;
    for (int key : keys)
        pluginHost::keysDown[key] = true;
}

void Play::reportFrame() {
    const DrawnText *label = hook_.game->labelOfLastFrame();
    std::string shown = "no label";
    if (label) {
        shown = std::string("label \"") + label->text + "\" at (" + fixed(label->x, 3) + ", " + fixed(label->y, 3) +
                "), scale " + fixed(label->scale, 2);
        lastLabel_ = *label;
        labelShown_ = true;
    }
    // The frame number comes from the game's wait count, not from a count kept here, so it keeps
    // counting across loads.
    int frame = static_cast<int>(hook_.game->waitCount);
    // A line is printed only when the description differs from the previous frame's, so frames
    // that show the same thing stay quiet.
    if (shown != lastShown_)
        std::printf("frame %d: %s\n", frame, shown.c_str());
    lastShown_ = shown;

    std::string settings = readSettingsFile();
    if (settings != lastSettings_) {
        std::string oneLine;
        std::istringstream lines(settings);
        for (std::string line; std::getline(lines, line);) {
            // The file is read in binary, so CRLF line ends keep their '\r'; it is stripped before
            // the lines are joined.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Only key=value lines are kept, which drops section headers and blank lines.
            if (line.find('=') != std::string::npos)
                oneLine += " " + line;
        }
        std::printf("frame %d: saved%s\n", frame, oneLine.c_str());
        lastSettings_ = settings;
    }
}

std::string Play::readSettingsFile() const {
    // A missing file gives an empty string; main relies on this to report that no settings file
    // was written.
    std::ifstream file(settingsPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void Play::describeLastFrame() const {
    // hook_.game is still null when no step ever opened the game.
    const DrawnText *label = hook_.game ? hook_.game->labelOfLastFrame() : nullptr;
    if (!label)
        return;
    const Position &character = hook_.game->character;
    const MapPoint &waypoint = hook_.game->waypoint;
    std::printf("In the last frame the label read \"%s\" at (%s, %s), scale %s, with the character at (%s, %s), "
                "%s m up, and the waypoint at (%s, %s) at height 0.\n",
                label->text, fixed(label->x, 3).c_str(), fixed(label->y, 3).c_str(), fixed(label->scale, 2).c_str(),
                fixed(character.x, 1).c_str(), fixed(character.y, 1).c_str(), fixed(character.z, 1).c_str(),
                fixed(waypoint.x, 1).c_str(), fixed(waypoint.y, 1).c_str());
}

bool Play::writeLastFrame(const char *path) const {
    std::ofstream file(path, std::ios::binary);
    const DrawnText *label = lastLabel();
    if (label) {
        int sizeIndex = -1;
        // Floats are compared exactly, and the last matching index wins. A scale not in the table
        // leaves -1.
        for (int i = 0; i < fontSizeCount; ++i)
            sizeIndex = fontScales[i] == label->scale ? i : sizeIndex;
        file << "text: " << label->text << "\nx: " << fixed(label->x, 6) << "\ny: " << fixed(label->y, 6)
             << "\nscale: " << fixed(label->scale, 2) << "\nsize-index: " << sizeIndex << "\n";
    }
    // A default-constructed Settings provides the default place, to compare against the label's
    // position.
    const Settings defaults;
    file << "sizes: " << fontSizeCount << "\ndefault-x: " << fixed(defaults.posX, 6)
         << "\ndefault-y: " << fixed(defaults.posY, 6) << "\n";
    if (hook_.game) {
        const Position &character = hook_.game->character;
        const MapPoint &waypoint = hook_.game->waypoint;
        file << "character: " << fixed(character.x, 1) << " " << fixed(character.y, 1) << " " << fixed(character.z, 1)
             << "\nwaypoint: " << fixed(waypoint.x, 1) << " " << fixed(waypoint.y, 1) << "\n";
    }
    // The file is closed before the stream is tested, so a failure to flush still shows up as
    // false.
    file.close();
    return static_cast<bool>(file);
}
