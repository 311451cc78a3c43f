// Loading the plugin with the host's keyboard and clock in its import slots, and opening the
// stand-in hook's simulated game.

#include "plugin_host.h"

#include <cstring>

namespace pluginHost {

// These are globals because the patched imports are plain functions with no context to carry
// state; hold() sets the keys, and wait() and runFrame() advance the clock.
bool keysDown[256];
std::uint32_t clockMs = 100000;

namespace {

// The high bit 0x8000 is how GetAsyncKeyState marks a key as down. The code is masked to 0..255 so
// it stays inside keysDown.
SHORT WINAPI hostGetAsyncKeyState(int key) { return keysDown[key & 0xFF] ? static_cast<SHORT>(0x8000) : 0; }

DWORD WINAPI hostGetTickCount() { return clockMs; }

// Points one of a loaded module's import slots at a function of the host's.
bool patchImport(HMODULE module, const char *dllName, const char *function, void *replacement) {
    // Walks the PE import directory. Descriptors run until one has a zero Name, and the DLL name
    // is matched case-insensitively. OriginalFirstThunk holds the names and runs parallel to
    // FirstThunk, which holds the slots the calls go through, so both advance together. Imports by
    // ordinal carry no name and are skipped.
    BYTE *base = reinterpret_cast<BYTE *>(module);
    auto *dos = reinterpret_cast<IMAGE_DOS_HEADER *>(base);
    auto *nt = reinterpret_cast<IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    IMAGE_DATA_DIRECTORY imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    auto *descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
    for (; descriptor->Name; ++descriptor) {
        if (_stricmp(reinterpret_cast<char *>(base + descriptor->Name), dllName) != 0)
            continue;
        auto *names = reinterpret_cast<IMAGE_THUNK_DATA *>(base + descriptor->OriginalFirstThunk);
        auto *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto *byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<char *>(byName->Name), function) != 0)
                continue;
            DWORD protection;
            // The import slot may be read-only, so it is made writable just for the write, and
            // then its old protection is put back.
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection);
            slots->u1.Function = reinterpret_cast<ULONGLONG>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return true;
        }
    }
    return false;
}

} // namespace

Load loadPlugin(const char *file, HMODULE &module) {
    // The plugin's loading code runs inside LoadLibraryA, before any patching, so that code still
    // sees the system keyboard and clock.
    module = LoadLibraryA(file);
    if (!module)
        return Load::refused;
    // The checks short-circuit: if the keyboard import is missing, the clock is never patched, and
    // the module is freed either way.
    if (!patchImport(module, "USER32.dll", "GetAsyncKeyState", reinterpret_cast<void *>(hostGetAsyncKeyState)) ||
        !patchImport(module, "KERNEL32.dll", "GetTickCount", reinterpret_cast<void *>(hostGetTickCount))) {
        FreeLibrary(module);
        module = nullptr;
        return Load::withoutKeyboardOrClock;
    }
    return Load::done;
}

bool openStandInHook(StandInHook &hook) {
    // The module is never freed, so the simulated game it returns stays valid for the rest of the
    // run.
    HMODULE module = LoadLibraryA(hookFile);
    if (!module)
        return false;
    auto address = [module](const char *name) { return reinterpret_cast<void (*)()>(GetProcAddress(module, name)); };
    auto game = reinterpret_cast<SimulatedGame *(*)()>(address("simulatedGame"));
    hook.runScriptFrame = reinterpret_cast<bool (*)()>(address("runScriptFrame"));
    hook.game = game ? game() : nullptr;
    return hook.game && hook.runScriptFrame;
}

bool runFrame(const StandInHook &hook) {
    // The clock moves first, so the script sees the new time in the frame it runs.
    clockMs += 16;
    return hook.runScriptFrame();
}

} // namespace pluginHost
