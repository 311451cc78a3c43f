// The floor for the plugin's frame cost: built by the same recipe, its script makes in every
// frame the calls a frame of the plugin makes, with ready-made arguments and no work of its own:
// the key queries and the tick count, the three profile writes of a save while an arrow steps,
// and the natives of the label while a waypoint is set.

#include <cstdint>

#include "controls/hotkeys.h"
#include "host/natives.h"
#include "host/platform.h"
#include "native_hashes.h"
#include "settings/settings.h"

namespace {

using namespace nativeHashes;

const char literal[] = "LITERAL_STRING";
char labelText[64] = "87.5 m";

// A position's text as a save writes it, made when the floor is compiled: "0.", the thousandths,
// then zeros up to the saved decimals.
struct SavedText {
    char text[24];
};

constexpr SavedText savedText(int thousandths) {
    static_assert(savedDecimals >= 3 && savedDecimals < 20, "the text holds the thousandths");
    SavedText saved{};
    saved.text[0] = '0';
    saved.text[1] = '.';
    int at = 2;
    for (int place = 100; place > 0; place /= 10)
        saved.text[at++] = static_cast<char>('0' + thousandths / place % 10);
    while (at < 2 + savedDecimals)
        saved.text[at++] = '0';
    return saved;
}

// A save changes one value, as a step does: Wine rewrites the file only when a value changes.
constexpr SavedText positions[2] = {savedText(25), savedText(35)};
constexpr SavedText unchangedY = savedText(25);
unsigned saves;

void keysAndSave() {
    bool control = GetAsyncKeyState(controlKey) < 0;
    GetAsyncKeyState(fineStepKey);
    GetTickCount();
    if (!control)
        return;
    bool arrow = false;
    for (int key : {leftKey, rightKey, upKey, downKey})
        arrow = GetAsyncKeyState(key) < 0 || arrow;
    if (arrow) {
        WritePrivateProfileStringA(settingsSection, posXKey, positions[++saves & 1].text, settingsPath);
        WritePrivateProfileStringA(settingsSection, posYKey, unchangedY.text, settingsPath);
        WritePrivateProfileStringA(settingsSection, fontSizeIndexKey, "0", settingsPath);
    }
    GetAsyncKeyState(sizeKey);
}

void label() {
    if (intResult(callNative(waypointActive, {})) == 0)
        return;
    callNative(waypointCoords, {});
    callNative(playerPed, {});
    callNative(entityCoords, {42, 1, 0});
    callNative(distanceBetweenCoords, {0x42A00000, 0x43430000, 0x42DC0000, 0x42C80000, 0x43480000, 0, 0});
    callNative(setTextScale, {0x3E99999A, 0x3E99999A});
    callNative(setTextColor, {255, 255, 255, 230});
    callNative(setTextCentre, {0});
    callNative(setTextDropShadow, {1, 0, 0, 0, 255});
    std::uint64_t text = pointerResult(callNative(createVarString, {10, pointerArg(literal), pointerArg(labelText)}));
    callNative(displayText, {text, 0x3C75C28F, 0x3CCCCCCD});
}

} // namespace

void floorScript() {
    for (;;) {
        keysAndSave();
        label();
        scriptWait(0);
    }
}
