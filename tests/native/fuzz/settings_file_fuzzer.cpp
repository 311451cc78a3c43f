// Fuzzes a whole settings file: arbitrary bytes are loaded, a frame draws the label, moves it and
// steps its size, which saves, and the saved file reads back as what was in memory.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "controls/hotkeys.h"
#include "host/plugin_main.h"
#include "overlay/distance_label.h"
#include "overlay/font_scales.h"
#include "script_hook_stand_in.h"
#include "settings/settings.h"
#include "settings_file_text.h"
#include "temporary_folder.h"
#include "windows_stand_in.h"

namespace {

// Removed when the fuzzer exits, and before it aborts on a failed check.
std::unique_ptr<standIn::TemporaryFolder> folder;

void check(bool condition, const char *what) {
    if (!condition) {
        std::fprintf(stderr, "failed check: %s\n", what);
        folder.reset();
        std::abort();
    }
}

bool samePosition(float a, float b) { return std::isnan(a) ? std::isnan(b) : a == b; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    folder = std::make_unique<standIn::TemporaryFolder>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    folder->write(settingsPath, std::string(reinterpret_cast<const char *>(data), size));
    standIn::resetGame();
    standIn::resetWindows();
    // The waypoint lies an exact distance from the character, over the ground.
    const Position character{1, 2, 110};
    const float distance = 12.5f;
    standIn::game.setWaypoint({character.x + distance, character.y});
    standIn::game.character = character;
    settings = Settings{};

    loadSettings();
    standIn::setKeysDown({controlKey});
    updateFrame();
    const std::int32_t loadedIndex = settings.fontSizeIndex;
    standIn::setKeysDown({controlKey, rightKey, sizeKey});
    standIn::tickCount = 1000;
    updateFrame();
    check(settings.fontSizeIndex != loadedIndex, "the size key did nothing");

    const DrawnText &label = standIn::game.lastText;
    check(standIn::game.textCount == 2, "each frame with a waypoint draws the label");
    check(std::find(std::begin(fontScales), std::end(fontScales), label.scale) != std::end(fontScales),
          "the text scale is one of the table's sizes");
    char expected[64];
    formatLabelText(expected, sizeof expected, distance);
    check(std::strcmp(label.text, expected) == 0, "the label reads the distance as the plugin writes it");

    Settings saved = settings;
    const std::string written = standIn::savedPositionText(saved.posX);
    loadSettings();
    check(samePosition(settings.posX, static_cast<float>(std::strtod(written.c_str(), nullptr))), "posX reads back");
    check(settings.fontSizeIndex == saved.fontSizeIndex, "fontSizeIndex reads back");
    check(saved.fontSizeIndex > -fontSizeCount && saved.fontSizeIndex < fontSizeCount,
          "the size step keeps the index less than the table's length from 0");
    return 0;
}
