// A settings file's text under the plugin's own section and key names, for fixtures and for the
// files a test expects: the section's line, then one "key=value" line for each pair, in order;
// and a position's text as a save writes it.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "settings/settings.h"

namespace standIn {

using KeyValue = std::pair<const char *, std::string>;

inline std::string settingsFileText(std::initializer_list<KeyValue> lines) {
    std::string text = std::string("[") + settingsSection + "]\n";
    for (const KeyValue &line : lines)
        text += std::string(line.first) + "=" + line.second + "\n";
    return text;
}

// The text a save writes for value, at the plugin's saved decimals, formatted by the C library
// rather than by the plugin's own routine.
inline std::string savedPositionText(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", savedDecimals, static_cast<double>(value));
    return text;
}

} // namespace standIn
