// Keyboard, clock and the three profile functions. A profile file is read line by line: a
// section starts at "[name]", a key's line is "name=value"; names match exactly, and a value is
// cut to the caller's buffer. A write replaces the key's line, or adds it after the section's
// last line, or adds the section at the end of the file.

#include "windows_stand_in.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "stand_in_scope.h"
#include "temporary_folder.h"

namespace standIn {

int depth;
std::uint32_t tickCount;
std::vector<std::string> windowsCalls;

namespace {

// Indexed by the key code's low byte, so any int lands in the table; 0x8000 reads as down.
SHORT keyStates[256];

// The text between '[' and the first ']', so "[Main] x" gives "Main"; any other line, "[]"
// included, gives "", which callers read as not a header.
std::string sectionOf(const std::string &line) {
    std::size_t close = line.find(']');
    return line.size() >= 2 && line[0] == '[' && close != std::string::npos ? line.substr(1, close - 1) : "";
}

// The whole name before '=' must equal key, so "posXY=1" does not match "posX", and neither does
// "posX =1"; a line without '=' never matches.
bool isKeyLine(const std::string &line, LPCSTR key) {
    std::size_t equals = line.find('=');
    return equals != std::string::npos && line.compare(0, equals, key) == 0;
}

// A missing file gives no lines, so reads fall back to their defaults and a write starts a new
// file.
std::vector<std::string> readLines(LPCSTR path) {
    std::vector<std::string> lines;
    std::ifstream file(localPath(path));
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// Where the key's line is, or where it would go (the section's end); found says which.
// Without the section, lines.size() and sectionFound false.
std::size_t findKey(const std::vector<std::string> &lines, LPCSTR section, LPCSTR key, bool &sectionFound,
                    bool &found) {
    sectionFound = found = false;
    std::size_t i = 0;
    // Only the first section with the name is searched.
    while (i < lines.size() && sectionOf(lines[i]) != section)
        ++i;
    if (i == lines.size())
        return i;
    sectionFound = true;
    // end starts just below the header, so a key added to an empty section goes right under it.
    std::size_t end = ++i;
    // The scan stops at the next section header.
    for (; i < lines.size() && sectionOf(lines[i]).empty(); ++i) {
        if (isKeyLine(lines[i], key)) {
            found = true;
            return i;
        }
        // Blank lines do not move end: for "[S]", "a=1", "", "[T]", a new key goes in at index 2,
        // before the blank line.
        if (!lines[i].empty())
            end = i + 1;
    }
    return end;
}

bool findValue(LPCSTR section, LPCSTR key, LPCSTR path, std::string &value) {
    std::vector<std::string> lines = readLines(path);
    bool sectionFound, found;
    std::size_t at = findKey(lines, section, key, sectionFound, found);
    if (found)
        value = lines[at].substr(lines[at].find('=') + 1);
    return found;
}

void logCall(const std::string &line) { windowsCalls.push_back(line); }

} // namespace

void resetWindows() {
    windowsCalls.clear();
    tickCount = 0;
    setKeysDown({});
}

void setKeyState(int key, SHORT state) { keyStates[key & 0xFF] = state; }

void setKeysDown(std::initializer_list<int> keys) {
    std::fill(std::begin(keyStates), std::end(keyStates), 0);
    for (int key : keys)
        setKeyState(key, static_cast<SHORT>(0x8000));
}

// Matches on the prefix, so "GetPrivateProfile" counts both kinds of read.
std::size_t countCalls(const std::string &prefix) {
    return static_cast<std::size_t>(
        std::count_if(windowsCalls.begin(), windowsCalls.end(),
                      [&](const std::string &line) { return line.compare(0, prefix.size(), prefix) == 0; }));
}

} // namespace standIn

using namespace standIn;

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size, LPCSTR path) {
    // While the scope is open, the log lines and file reads are left out of the heap counts.
    Scope scope;
    logCall(std::string("GetPrivateProfileStringA ") + section + " " + key + " '" + defaultValue + "' " +
            std::to_string(size) + " " + path);
    std::string value;
    if (!findValue(section, key, path, value))
        value = defaultValue;
    // With size 0, nothing is written to the buffer.
    if (size == 0)
        return 0;
    // The value is cut to size - 1 characters plus the terminator: "0.015000" with size 4 gives
    // "0.0" and returns 3.
    std::size_t length = std::min<std::size_t>(value.size(), size - 1);
    std::memcpy(buffer, value.data(), length);
    buffer[length] = '\0';
    return static_cast<DWORD>(length);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR path) {
    Scope scope;
    logCall(std::string("GetPrivateProfileIntA ") + section + " " + key + " " + std::to_string(defaultValue) + " " +
            path);
    std::string value;
    // An empty value also gives the default.
    if (!findValue(section, key, path, value) || value.empty())
        return static_cast<UINT>(defaultValue);
    // strtoll reads the leading decimal digits ("abc" gives 0), and the cast wraps negative
    // values, so "-1" gives 4294967295.
    return static_cast<UINT>(std::strtoll(value.c_str(), nullptr, 10));
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR path) {
    Scope scope;
    logCall(std::string("WritePrivateProfileStringA ") + section + " " + key + " " + value + " " + path);
    std::vector<std::string> lines = readLines(path);
    bool sectionFound, found;
    // The key is replaced where found, inserted at the section's end, or added with a new section
    // at the end of the file.
    std::size_t at = findKey(lines, section, key, sectionFound, found);
    std::string line = std::string(key) + "=" + value;
    if (found) {
        lines[at] = line;
    } else if (sectionFound) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    } else {
        lines.push_back(std::string("[") + section + "]");
        lines.push_back(line);
    }
    // The whole file is rewritten, with every line ending in '\n' even if the original's last line
    // had none.
    std::ofstream file(localPath(path), std::ios::trunc);
    for (const std::string &text : lines)
        file << text << '\n';
    file.flush();
    // The result reports the stream state after the flush.
    return file ? TRUE : FALSE;
}

SHORT GetAsyncKeyState(int key) {
    Scope scope;
    char line[32];
    // The key is logged as two hex digits: 0xA2 gives "GetAsyncKeyState A2".
    std::snprintf(line, sizeof line, "GetAsyncKeyState %02X", key);
    logCall(line);
    return keyStates[key & 0xFF];
}

DWORD GetTickCount() {
    Scope scope;
    logCall("GetTickCount");
    return tickCount;
}
