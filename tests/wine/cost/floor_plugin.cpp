// The floor for the plugin's load cost: built by the same recipe and importing the same
// functions, it registers and unregisters a script that only makes the plugin's kinds of calls.

#include <cstring>

#include "controls/hotkeys.h"
#include "host/platform.h"
#include "host/script_hook.h"
#include "settings/settings.h"

void floorScript() {
    char text[64];
    GetPrivateProfileStringA(settingsSection, posXKey, "", text, sizeof text, settingsPath);
    UINT index = GetPrivateProfileIntA(settingsSection, fontSizeIndexKey, 0, settingsPath);
    // The copies the plugin's number text makes, with lengths the compiler cannot bound.
    char copy[64];
    volatile std::size_t length = std::strlen(text);
    std::memcpy(copy, text, length + 1);
    std::memmove(text, text + length / 2, length - length / 2 + 1);
    std::memset(copy, 0, index % sizeof copy);
    for (;;) {
        if (GetAsyncKeyState(sizeKey) < 0)
            WritePrivateProfileStringA(copy, posXKey, text, settingsPath);
        nativeInit(GetTickCount());
        nativePush64(index);
        nativeCall();
        scriptWait(0);
    }
}
