// Recording stand-in for the six script hook functions. It uses fixed arrays only,
// so frames measured for heap use see none of it.

#include "fake_script_hook.h"

#include <cstring>
#include <stdexcept>

#include "host/script_hook.h"

namespace fakeHook {

HINSTANCE registeredModule;
void (*registeredEntry)();
int registerCount;
HINSTANCE unregisteredModule;
int unregisterCount;
int waitCount;
unsigned long lastWaitMs;
// Zero means never stop: waitCount is raised before the comparison and starts at 0, so it never
// equals 0 again; with 3, the third scriptWait throws ScriptStopped.
int stopAfterWaits;

namespace {

// Filler for the high half of result slots; its low 32 bits are zero, so code that reads only the
// low half of a slot passes and code that reads all 64 bits sees a wrong value.
const std::uint64_t junk = 0xA5A5A5A500000000u;
// Fixed limits instead of growing containers; going past either one throws std::length_error
// instead of writing past the arrays.
const std::size_t maxCalls = 4096;
const std::size_t maxResults = 16;

struct ScriptedResult {
    std::uint64_t hash;
    std::array<std::uint64_t, 3> slots;
};

// Only the first recordedCalls entries count; older entries beyond that are left in place and
// never read.
NativeCall calls[maxCalls];
std::size_t recordedCalls;
ScriptedResult results[maxResults];
std::size_t scriptedResults;
// Kept at namespace scope so the pointer nativeCall returns stays valid after it returns, until
// the next nativeCall overwrites it.
std::array<std::uint64_t, 3> answer;

} // namespace

// Resets counts rather than array contents. lastWaitMs starts nonzero, so a test that expects 0
// shows a wait really received 0.
void reset() {
    registeredModule = nullptr;
    registeredEntry = nullptr;
    registerCount = 0;
    unregisteredModule = nullptr;
    unregisterCount = 0;
    waitCount = 0;
    lastWaitMs = 12345;
    stopAfterWaits = 0;
    recordedCalls = 0;
    scriptedResults = 0;
}

// Scripted results stay, so a loop can draw again with the same or updated answers.
void clearCalls() { recordedCalls = 0; }

// A hash already scripted has its slots replaced, so calling setWaypoint again uses no new entry;
// a 17th distinct hash throws.
void setResult(std::uint64_t hash, std::array<std::uint64_t, 3> slots) {
    for (std::size_t i = 0; i < scriptedResults; ++i) {
        if (results[i].hash == hash) {
            results[i].slots = slots;
            return;
        }
    }
    if (scriptedResults == maxResults)
        throw std::length_error("too many scripted natives");
    results[scriptedResults++] = ScriptedResult{hash, slots};
}

void setNoWaypoint() { setResult(nativeHashes::waypointActive, {slotWithJunk(0), slotWithJunk(1), slotWithJunk(1)}); }

// The distance native is left unscripted, so nativeCall measures its real arguments, unless a test
// scripts it afterwards.
void setWaypoint(MapPoint waypoint, std::uint32_t playerHandle, Position player, std::uint64_t textPointer) {
    setResult(nativeHashes::waypointActive, {slotWithJunk(1), junk, junk});
    setResult(nativeHashes::waypointCoords, {floatSlotWithJunk(waypoint.x), floatSlotWithJunk(waypoint.y),
                                             floatSlotWithJunk(gameDistance::waypointHeight)});
    setResult(nativeHashes::playerPed, {slotWithJunk(playerHandle), junk, junk});
    setResult(nativeHashes::entityCoords,
              {floatSlotWithJunk(player.x), floatSlotWithJunk(player.y), floatSlotWithJunk(player.z)});
    setResult(nativeHashes::createVarString, {textPointer, junk, junk});
}

std::size_t callCount() { return recordedCalls; }

// Throws instead of handing back a stale record from an earlier frame.
const NativeCall &call(std::size_t index) {
    if (index >= recordedCalls)
        throw std::out_of_range("no such native call");
    return calls[index];
}

// OR works here because junk's low 32 bits are all zero; for example, 1 gives junk with 1 in its
// low half.
std::uint64_t slotWithJunk(std::uint32_t low) { return junk | low; }

// memcpy moves the float's bit pattern into an integer without breaking aliasing rules.
std::uint64_t floatSlotWithJunk(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return slotWithJunk(bits);
}

} // namespace fakeHook

using namespace fakeHook;

extern "C" {

void scriptRegister(HINSTANCE module, void (*entry)()) {
    registeredModule = module;
    registeredEntry = entry;
    ++registerCount;
}

void scriptUnregister(HINSTANCE module) {
    unregisteredModule = module;
    ++unregisterCount;
}

void scriptWait(unsigned long ms) {
    lastWaitMs = ms;
    if (++waitCount == stopAfterWaits)
        throw ScriptStopped{};
}

// The {} zeroes args and text, so text reads as empty for every native except createVarString.
void nativeInit(std::uint64_t hash) {
    if (recordedCalls == maxCalls)
        throw std::length_error("too many native calls recorded");
    calls[recordedCalls++] = NativeCall{hash, {}, 0, {}};
}

// Appends to the most recent nativeInit record; a ninth argument throws.
void nativePush64(std::uint64_t value) {
    NativeCall &current = calls[recordedCalls - 1];
    if (current.argCount == current.args.size())
        throw std::length_error("too many native arguments");
    current.args[current.argCount++] = value;
}

// Starts from junk in every slot, then measures the distance native, then applies scripted
// results, so a scripted distance overrides the measured one.
std::uint64_t *nativeCall() {
    NativeCall &current = calls[recordedCalls - 1];
    std::uint64_t hash = current.hash;
    answer = {junk | 0xDEAD, junk | 0xBEEF, junk | 0xF00D};
    if (hash == nativeHashes::distanceBetweenCoords)
        answer[0] = floatSlotWithJunk(gameDistance::measure(current.args.data()));
    // The text is copied now because the plugin's buffer is gone afterwards; strncpy stops at 63
    // bytes, and the last byte stays zero from nativeInit.
    if (hash == nativeHashes::createVarString && current.args[2] != 0)
        std::strncpy(current.text, reinterpret_cast<const char *>(current.args[2]), sizeof current.text - 1);
    for (std::size_t i = 0; i < scriptedResults; ++i) {
        if (results[i].hash == hash)
            answer = results[i].slots;
    }
    return answer.data();
}
}
