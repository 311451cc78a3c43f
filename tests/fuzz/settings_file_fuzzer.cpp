// Fuzzes a whole settings file: arbitrary bytes are loaded, a frame draws the label and moves
// it, which saves, and the saved file reads back as what was in memory.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fake_script_hook.h"
#include "fake_windows.h"
#include "host/plugin_main.h"
#include "settings/settings.h"

namespace {

// Made once in LLVMFuzzerInitialize and kept for the whole run; every input overwrites the same
// settings file in it.
fakeWindows::TemporaryFolder *folder;

void check(bool condition, const char *what) {
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

// NaN never equals itself, so a NaN position counts as read back only when the reread one is NaN
// too.
bool samePosition(float a, float b) { return std::isnan(a) ? std::isnan(b) : a == b; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    folder = new fakeWindows::TemporaryFolder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    folder->write("DistanceSettings.ini", std::string(reinterpret_cast<const char *>(data), size));
    fakeHook::reset();
    fakeWindows::reset();
    fakeHook::setWaypoint({13.3f, 2}, 1, {1, 2, 110}, 0x1000);
    settings = Settings{};

    loadSettings();
    fakeWindows::setKeysDown({VK_LCONTROL});
    updateFrame();
    fakeWindows::setKeysDown({VK_LCONTROL, VK_RIGHT, VK_F1});
    fakeWindows::tickCount = 1000;
    updateFrame();

    // At eleven calls a frame, index 16 is the sixth call of the second frame and index 20 is its
    // tenth.
    check(fakeHook::callCount() == 22, "a frame with a waypoint makes eleven native calls");
    const fakeHook::NativeCall &scale = fakeHook::call(16);
    float s;
    // Only the low 32 bits of the argument slot hold the float's bits.
    std::uint32_t bits = static_cast<std::uint32_t>(scale.args[0]);
    std::memcpy(&s, &bits, sizeof s);
    check(s == 0.30f || s == 0.38f || s == 0.45f, "the text scale is one of the three sizes");
    check(std::strcmp(fakeHook::call(20).text, "12.3 m") == 0, "label text");

    // The values in memory are kept aside before the file is read back over them.
    Settings saved = settings;
    char written[64];
    // posX is compared after a trip through six decimal places, so the check expects the saved
    // text to keep that precision.
    std::snprintf(written, sizeof written, "%.6f", static_cast<double>(saved.posX));
    loadSettings();
    check(samePosition(settings.posX, static_cast<float>(std::strtod(written, nullptr))), "posX reads back");
    check(settings.fontSizeIndex == saved.fontSizeIndex, "fontSizeIndex reads back");
    check(saved.fontSizeIndex >= -2 && saved.fontSizeIndex <= 2, "the size step keeps the index small");
    return 0;
}
