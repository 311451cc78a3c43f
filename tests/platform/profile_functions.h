// What the plugin relies on in the Windows profile functions, as checks that run on whichever
// functions are linked: the Linux stand-in in the unit tests, and Wine's own in a windows test,
// so that the stand-in is held to the real thing.
#pragma once

#include <cstddef>
#include <string>

struct ProfileCheck {
    const char *name;
    // Runs in the current folder, on files of its own; returns what went wrong, or nothing.
    std::string (*run)();
    // Behaviour of the real functions that the stand-in leaves out, since the plugin does not
    // rely on it: only a player's hand-edited file meets it.
    bool realFunctionsOnly;
};

extern const ProfileCheck profileChecks[];
extern const std::size_t profileCheckCount;
