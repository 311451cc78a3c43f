// The Linux tests' stand-in for the Windows calls the plugin makes: a keyboard and a clock the
// tests set, and the profile functions on a real file in the current folder, doing what the
// plugin relies on in them and no more. Every call is logged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/platform.h"

namespace standIn {

extern std::uint32_t tickCount;

// Every call since resetWindows, one line each: "GetAsyncKeyState A2", "GetTickCount",
// "GetPrivateProfileStringA <section> <key> '' 64 <path>", "WritePrivateProfileStringA <section>
// <key> 0.015000 <path>", "GetPrivateProfileIntA <section> <key> 0 <path>".
extern std::vector<std::string> windowsCalls;

// No key down, the tick count at 0 and an empty log.
void resetWindows();

// What GetAsyncKeyState answers for a key from now on.
void setKeyState(int key, SHORT state);
// Exactly these keys down, all others up.
void setKeysDown(std::initializer_list<int> keys);

// How many logged calls start with prefix.
std::size_t countCalls(const std::string &prefix);

} // namespace standIn
