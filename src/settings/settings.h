// The label's placement and size, kept in the settings file between runs.
#pragma once

#include <cstdint>

struct Settings {
    float posX = 0.015f;
    float posY = 0.025f;
    std::int32_t fontSizeIndex = 0;
};

extern Settings settings;

// Relative on purpose: it names the file in the game's current directory at each call.
inline constexpr char settingsPath[] = ".\\DistanceSettings.ini";

// The file's section and keys. Every player's saved file holds these names: renaming one loses
// the saved placement.
inline constexpr char settingsSection[] = "Settings";
inline constexpr char posXKey[] = "posX";
inline constexpr char posYKey[] = "posY";
inline constexpr char fontSizeIndexKey[] = "fontSizeIndex";

// The decimals of a saved position: enough that a fine step of 0.002 survives the next start.
// Every player's saved file holds positions written with them.
inline constexpr int savedDecimals = 6;

// Reads all three values; a missing or empty value gives its default. Never writes the file.
void loadSettings();

// Writes all three values; a failed write goes unnoticed and the values in memory stay.
void saveSettings();
