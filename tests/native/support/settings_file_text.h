// A settings file's text under the plugin's own section and key names, for fixtures and for the
// files a test expects: the section's line, then one "key=value" line for each pair, in order.
#pragma once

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

} // namespace standIn
