// Points one of a loaded module's import slots at a function of the caller's, so that a host
// program can give a plugin its own keyboard and clock.
#pragma once

#include <cstring>

#include <windows.h>

// Returns true once the first by-name import of function from dllName points at replacement, and
// false when there is no such import; module names are matched ignoring case, function names
// exactly.
inline bool patchImport(HMODULE module, const char *dllName, const char *function, void *replacement) {
    BYTE *base = reinterpret_cast<BYTE *>(module);
    auto *dos = reinterpret_cast<IMAGE_DOS_HEADER *>(base);
    auto *nt = reinterpret_cast<IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    IMAGE_DATA_DIRECTORY imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    auto *descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
    // The import descriptor table ends with an entry whose Name is zero.
    for (; descriptor->Name; ++descriptor) {
        if (_stricmp(reinterpret_cast<char *>(base + descriptor->Name), dllName) != 0)
            continue;
        // Names and slots run in step, so a name's slot has the same index.
        auto *names = reinterpret_cast<IMAGE_THUNK_DATA *>(base + descriptor->OriginalFirstThunk);
        auto *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // Imports by ordinal carry no name to compare, so they are passed over.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto *byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<char *>(byName->Name), function) != 0)
                continue;
            DWORD protection;
            // The slot may lie in a read-only page, so it is made writable for the store and its
            // old protection is put back afterwards.
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection);
            slots->u1.Function = reinterpret_cast<ULONGLONG>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return true;
        }
    }
    return false;
}
