// Key polling with hold-to-repeat: an arrow steps once when its hold begins, rests until more
// than repeatDelayMs have passed since then, and steps in every frame after that.

#include "controls/hotkeys.h"

#include <cstdint>

#include "host/platform.h"
#include "overlay/font_scales.h"
#include "settings/settings.h"

namespace {

const float moveStep = 0.01f;
const float fineMoveStep = 0.002f;
const DWORD repeatDelayMs = 300;

// One arrow's hold; a pressStartTick of 0 means no start recorded yet.
struct KeyRepeat {
    DWORD pressStartTick;
    bool latched;
};

KeyRepeat leftRepeat;
KeyRepeat rightRepeat;
KeyRepeat upRepeat;
KeyRepeat downRepeat;
bool fontKeyLatched;

bool isKeyDown(int key) { return GetAsyncKeyState(key) < 0; }

void handleArrow(int key, KeyRepeat &repeat, float &position, float change, DWORD now) {
    if (!isKeyDown(key)) {
        repeat = KeyRepeat{};
        return;
    }
    if (repeat.pressStartTick == 0)
        repeat.pressStartTick = now;
    if (!repeat.latched || now - repeat.pressStartTick > repeatDelayMs) {
        position += change;
        saveSettings();
        repeat.latched = true;
    }
}

// The next size after index, and after the last size the first. Computed in 64 bits, so that
// the largest index does not overflow; the remainder keeps the sign of the dividend, as it always
// has for negative indices.
std::int32_t nextFontSizeIndex(std::int32_t index) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(index) + 1) % fontSizeCount);
}

void handleFontKey() {
    if (!isKeyDown(sizeKey)) {
        fontKeyLatched = false;
        return;
    }
    if (!fontKeyLatched) {
        settings.fontSizeIndex = nextFontSizeIndex(settings.fontSizeIndex);
        saveSettings();
        fontKeyLatched = true;
    }
}

// The chords of a frame with Left Ctrl down: the arrows in their order, then the size key. Kept
// out of line, so that handleHotkeys stays small enough to be inlined into the frame loop, and a
// frame without Left Ctrl costs no more than its three queries.
__attribute__((noinline)) void handleChords(float step, DWORD now) {
    handleArrow(leftKey, leftRepeat, settings.posX, -step, now);
    handleArrow(rightKey, rightRepeat, settings.posX, step, now);
    handleArrow(upKey, upRepeat, settings.posY, -step, now);
    handleArrow(downKey, downRepeat, settings.posY, step, now);
    handleFontKey();
}

} // namespace

void handleHotkeys() {
    bool controlDown = isKeyDown(controlKey);
    bool fineSteps = isKeyDown(fineStepKey);
    DWORD now = GetTickCount();
    if (controlDown)
        handleChords(fineSteps ? fineMoveStep : moveStep, now);
}
