// Placement hotkeys: Left Ctrl with the arrows moves the label (Left Shift for fine steps),
// Left Ctrl with F1 cycles its text size. Every change is saved at once.
#pragma once

#include "host/platform.h"

// The keys, as virtual-key codes. Players learn them from the README and the install guide, so
// moving one changes what every player presses; hotkeys_test.cpp pins each of them.
inline constexpr int controlKey = VK_LCONTROL;
inline constexpr int fineStepKey = VK_LSHIFT;
inline constexpr int leftKey = VK_LEFT;
inline constexpr int rightKey = VK_RIGHT;
inline constexpr int upKey = VK_UP;
inline constexpr int downKey = VK_DOWN;
inline constexpr int sizeKey = VK_F1;

// Polls the keyboard and applies this frame's changes; runs first in every frame.
void handleHotkeys();
