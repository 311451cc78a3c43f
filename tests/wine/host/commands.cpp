// The scenario commands, one row each: its name, the usage an error quotes, and each form its
// line may take with what that form does. The order of the rows is the order an unknown
// command's error lists them in.

#include <clocale>
#include <cstdio>

#include "expectations.h"
#include "play.h"
#include "settings/settings.h"

namespace {

bool setLocale(Play &play, const Words &w) {
    if (!std::setlocale(LC_ALL, w[1].c_str()))
        return play.fail("the C runtime knows no locale " + w[1]);
    std::printf("locale set to %s\n", w[1].c_str());
    return true;
}

// setting KEY VALUE: written through the profile functions, as a player's edit would read. Only
// the plugin's own keys are taken, so that a line cannot write a value the plugin never reads.
bool writeSetting(Play &play, const Words &w) {
    WritePrivateProfileStringA(settingsSection, w[1].c_str(), w[2].c_str(), settingsPath);
    play.noteSettingsFile();
    return true;
}

bool setWaypoint(Play &play, const Words &w) {
    if (!play.game())
        return false;
    play.game()->setWaypoint({numberOf(w[1]), numberOf(w[2])});
    return true;
}

bool clearWaypoint(Play &play, const Words &) {
    if (!play.game())
        return false;
    play.game()->clearWaypoint();
    return true;
}

bool placeCharacter(Play &play, const Words &w) {
    if (!play.game())
        return false;
    play.game()->character = {numberOf(w[1]), numberOf(w[2]), numberOf(w[3])};
    return true;
}

bool hold(Play &play, const Words &w) {
    std::vector<int> keys;
    for (std::size_t i = 1; i < w.size(); ++i)
        keys.push_back(keyCode(w[i]));
    play.hold(keys);
    return true;
}

} // namespace

const std::vector<Command> commands = {
    {"load",
     "'load' or 'load refused'",
     {{"load", [](Play &play, const Words &) { return play.load(); }},
      {"load refused", [](Play &play, const Words &) { return play.loadRefused(); }, true}}},
    {"unload", "'unload' alone", {{"unload", [](Play &play, const Words &) { return play.unload(); }}}},
    {"locale", "'locale NAME', such as 'locale German_Germany.1252'", {{"locale WORD", setLocale}}},
    {"setting", "'setting KEY VALUE' with a key of the settings file", {{"setting SETTING WORD", writeSetting}}},
    // The game's map waypoint has no height, so a scenario cannot give it one.
    {"waypoint",
     "'waypoint X Y' or 'waypoint none' (a map waypoint has no height)",
     {{"waypoint none", clearWaypoint}, {"waypoint NUMBER NUMBER", setWaypoint}}},
    {"player", "'player X Y Z'", {{"player NUMBER NUMBER NUMBER", placeCharacter}}},
    {"walk",
     "'walk X Y Z FRAMES'",
     {{"walk NUMBER NUMBER NUMBER COUNT",
       [](Play &play, const Words &w) {
           return play.walk({numberOf(w[1]), numberOf(w[2]), numberOf(w[3])}, countOf(w[4]));
       }}}},
    {"hold", "'hold KEY...' with keys from modifier fine left right up down size", {{"hold KEY...", hold}}},
    {"frames",
     "'frames COUNT'",
     {{"frames COUNT", [](Play &play, const Words &w) { return play.runFrames(countOf(w[1])); }}}},
    {"wait",
     "'wait MILLISECONDS'",
     {{"wait COUNT",
       [](Play &play, const Words &w) {
           play.wait(countOf(w[1]));
           return true;
       }}}},
    {"expect",
     "'expect label \"TEXT\" at X Y scale S', 'expect no label', 'expect setting KEY VALUE', "
     "'expect no settings file', 'expect registered', 'expect unregistered' or 'expect decimal comma'",
     {{"expect label WORD at NUMBER NUMBER scale NUMBER", expectLabel, true},
      {"expect no label", expectNoLabel, true},
      {"expect setting SETTING WORD", expectSetting, true},
      {"expect no settings file", expectNoSettingsFile, true},
      {"expect registered", expectRegistered, true},
      {"expect unregistered", expectUnregistered, true},
      {"expect decimal comma", expectDecimalComma, true}}},
};
