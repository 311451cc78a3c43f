// The process-wide settings record and its settings file, read and written through the
// Windows profile functions.

#include "settings/settings.h"

#include "host/platform.h"
#include "number_text/number_text.h"

// The one record every reader and writer shares; it holds the defaults of Settings until
// loadSettings overwrites them.
Settings settings;

namespace {

// The profile read is given an empty default, so a missing key and a blank value both come back
// empty and take the fallback; any other text goes through textToDouble.
float loadPosition(const char *key, float fallback) {
    char text[64];
    GetPrivateProfileStringA(settingsSection, key, "", text, sizeof text, settingsPath);
    return text[0] == '\0' ? fallback : static_cast<float>(textToDouble(text));
}

void savePosition(const char *key, float value) {
    char text[64];
    // Written with savedDecimals fixed decimals, so a posX of 0.015 goes to the file as 0.015000.
    formatFixed(text, sizeof text, value, savedDecimals);
    WritePrivateProfileStringA(settingsSection, key, text, settingsPath);
}

} // namespace

void loadSettings() {
    const Settings defaults;
    settings.posX = loadPosition(posXKey, defaults.posX);
    settings.posY = loadPosition(posYKey, defaults.posY);
    // A missing key reads as 0, the first size; the index is not range-checked here, and
    // fontScaleFor clamps it when drawing.
    settings.fontSizeIndex =
        static_cast<std::int32_t>(GetPrivateProfileIntA(settingsSection, fontSizeIndexKey, 0, settingsPath));
}

// Every call rewrites all three keys, so a single size change also rewrites both positions.
void saveSettings() {
    savePosition(posXKey, settings.posX);
    savePosition(posYKey, settings.posY);
    char text[16];
    formatInteger(text, sizeof text, settings.fontSizeIndex);
    WritePrivateProfileStringA(settingsSection, fontSizeIndexKey, text, settingsPath);
}
