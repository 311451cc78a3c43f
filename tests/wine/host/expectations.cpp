// Each expectation passes, or fails saying what it found instead.

#include "expectations.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "play.h"
#include "settings/settings.h"

// expect label TEXT at X Y scale S
bool expectLabel(Play &play, const Words &w) {
    if (!play.game())
        return false;
    const DrawnText *label = play.game()->labelOfLastFrame();
    if (!label)
        return play.fail("no label was drawn in the last frame");
    auto matches = [](float a, const std::string &b) { return a == numberOf(b) || std::fabs(a - numberOf(b)) < 5e-7f; };
    if (w[2] != label->text || !matches(label->x, w[4]) || !matches(label->y, w[5]) || !matches(label->scale, w[7]))
        return play.fail(std::string("the label is \"") + label->text + "\" at " + fixed(label->x, 6) + " " +
                         fixed(label->y, 6) + " scale " + fixed(label->scale, 2));
    return true;
}

bool expectNoLabel(Play &play, const Words &) {
    if (!play.game())
        return false;
    const DrawnText *label = play.game()->labelOfLastFrame();
    return label ? play.fail(std::string("a label was drawn: ") + label->text) : true;
}

// expect setting KEY VALUE: as the profile functions read it back.
bool expectSetting(Play &play, const Words &w) {
    char value[64];
    GetPrivateProfileStringA(settingsSection, w[2].c_str(), "(missing)", value, sizeof value, settingsPath);
    return w[3] == value ? true : play.fail(w[2] + " is " + value + " in the settings file, not " + w[3]);
}

bool expectNoSettingsFile(Play &play, const Words &) {
    return GetFileAttributesA(settingsPath) == INVALID_FILE_ATTRIBUTES ? true : play.fail("the settings file exists");
}

// Loading registered the script once, with the plugin's own module handle, and did nothing more.
bool expectRegistered(Play &play, const Words &) {
    SimulatedGame *game = play.game();
    if (!game)
        return false;
    if (!play.plugin())
        return play.fail("the plugin is not loaded");
    if (game->registerCount != play.registersAtLoad() + 1 || game->registeredModule != play.plugin())
        return play.fail("the script was not registered once with the plugin's own module handle");
    if (game->callCount != play.callsAtLoad() || !game->scriptEntry)
        return play.fail("loading did more than register the script");
    return true;
}

bool expectUnregistered(Play &play, const Words &) {
    SimulatedGame *game = play.game();
    if (!game)
        return false;
    if (game->unregisterCount == 0 || game->unregisteredModule != game->registeredModule)
        return play.fail("the script was not unregistered with the module handle it was registered with");
    return true;
}

// The C runtime the plugin shares with the game now writes a decimal comma.
bool expectDecimalComma(Play &play, const Words &) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    return std::strcmp(text, "1,5") == 0 ? true : play.fail("the C runtime writes 1.5 as " + std::string(text));
}
