// A stand-in ScriptHookRDR2.dll: exports the six script hook functions under their decorated
// names, runs the registered script on a fiber of its own (scriptWait switches back to the
// host, so one switch into the script is one frame) and plays a small game behind the natives,
// measuring as the game does (game_distance.h).

#include <cstring>

#include "../simulated_game.h"
#include "game_distance.h"
#include "host/script_hook.h"
#include "native_hashes.h"

namespace {

// The simulated game's state, handed to the host program through simulatedGame and read and
// written by both sides.
SimulatedGame game;
// The host thread becomes a fiber on the first frame; the script fiber is made once per
// registration and deleted on unregister.
LPVOID hostFiber;
LPVOID scriptFiber;
// Every native answer goes here and nativeCall returns this array, so an answer holds only until
// the next call.
std::uint64_t resultSlots[3];
// Holds the text of the last createVarString; its address is what the label's displayText passes
// back.
char gameString[64];

using namespace nativeHashes;
using gameDistance::slotFloat;

// The game leaves whatever it likes in the high half of a 32-bit result's slot.
const std::uint64_t junk = 0xBAADF00D00000000u;

// The text style set by the style natives; it carries over from frame to frame, and each drawn
// text takes a copy of it.
DrawnText style;

// The value goes in the low half and junk in the high half, so a reader must take only the low 32
// bits.
std::uint64_t intSlot(std::uint32_t value) { return junk | value; }

std::uint64_t floatSlot(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return junk | bits;
}

// A vector answer fills all three slots, one float per slot, each with junk above it.
void answerVector(const float *v) {
    resultSlots[0] = floatSlot(v[0]);
    resultSlots[1] = floatSlot(v[1]);
    resultSlots[2] = floatSlot(v[2]);
}

// Records one displayText stamped with the current frame; textCount keeps rising past maxTexts, so
// a reader can tell that texts went unstored.
void drawText(const std::uint64_t *a) {
    DrawnText drawn = style;
    const char *text = reinterpret_cast<const char *>(a[0]);
    std::strncpy(drawn.text, text ? text : "", sizeof drawn.text - 1);
    drawn.x = slotFloat(a[1]);
    drawn.y = slotFloat(a[2]);
    drawn.frame = game.frameCount;
    if (game.textCount < SimulatedGame::maxTexts)
        game.texts[game.textCount] = drawn;
    ++game.textCount;
}

// Every slot is reset to junk first, so a slot a native leaves unanswered never shows the previous
// call's answer; hashes not listed get junk only.
void play(const RecordedNativeCall &call) {
    const std::uint64_t *a = call.args;
    resultSlots[0] = resultSlots[1] = resultSlots[2] = junk;
    switch (call.hash) {
    case waypointActive:
        resultSlots[0] = intSlot(game.waypointSet ? 1 : 0);
        break;
    case waypointCoords: {
        // The height comes from game_distance.h, never from the scenario, since a map waypoint has
        // none.
        const float waypoint[3] = {game.waypoint[0], game.waypoint[1], gameDistance::waypointHeight};
        answerVector(waypoint);
        break;
    }
    case playerPed:
        resultSlots[0] = intSlot(game.playerHandle);
        break;
    case entityCoords:
        answerVector(game.player);
        break;
    case distanceBetweenCoords:
        resultSlots[0] = floatSlot(gameDistance::measure(a));
        break;
    case setTextScale:
        style.scale = slotFloat(a[0]);
        break;
    case setTextColor:
        for (int i = 0; i < 4; ++i)
            style.color[i] = static_cast<std::uint32_t>(a[i]);
        break;
    case setTextCentre:
        style.centre = static_cast<std::uint32_t>(a[0]);
        break;
    case setTextDropShadow:
        for (int i = 0; i < 5; ++i)
            style.shadow[i] = static_cast<std::uint32_t>(a[i]);
        break;
    case createVarString:
        // Copies the third argument, the text pushed after the literal, and answers with the
        // copy's address, which displayText then receives as a[0].
        std::strncpy(gameString, reinterpret_cast<const char *>(a[2]), sizeof gameString - 1);
        resultSlots[0] = reinterpret_cast<std::uintptr_t>(gameString);
        break;
    case displayText:
        drawText(a);
        break;
    }
}

RecordedNativeCall current;

// Runs the script entry; should the entry ever return, the loop keeps the fiber switching back to
// the host instead of letting it end.
void CALLBACK scriptFiberMain(LPVOID) {
    game.scriptEntry();
    for (;;)
        SwitchToFiber(hostFiber);
}

// One frame: switches into the script, which runs until its next scriptWait switches back; false
// when no script is registered.
bool runFrame() {
    if (!game.scriptEntry)
        return false;
    if (!hostFiber)
        hostFiber = ConvertThreadToFiber(nullptr);
    if (!scriptFiber)
        scriptFiber = CreateFiber(0, scriptFiberMain, nullptr);
    // Counted before the switch, so texts drawn during this frame carry its number.
    ++game.frameCount;
    SwitchToFiber(scriptFiber);
    return true;
}

} // namespace

extern "C" {

// Exported under a plain C name for the host's GetProcAddress, and hands over runFrame along with
// the game.
__declspec(dllexport) SimulatedGame *simulatedGame() {
    game.runFrame = runFrame;
    return &game;
}

void scriptRegister(HINSTANCE module, void (*entry)()) {
    game.registeredModule = module;
    game.scriptEntry = entry;
    ++game.registerCount;
}

void scriptUnregister(HINSTANCE module) {
    game.unregisteredModule = module;
    ++game.unregisterCount;
    // An unregister naming another module is counted and recorded but changes nothing else.
    if (module != game.registeredModule)
        return;
    game.scriptEntry = nullptr;
    // Deleting the fiber here means a later registration starts its script afresh on a new fiber.
    if (scriptFiber)
        DeleteFiber(scriptFiber);
    scriptFiber = nullptr;
}

void scriptWait(unsigned long ms) {
    ++game.waitCount;
    game.lastWaitMs = ms;
    // Hands control back to the host; the script resumes here on the next runFrame, so each wait
    // ends one frame.
    SwitchToFiber(hostFiber);
}

void nativeInit(std::uint64_t hash) { current = RecordedNativeCall{hash, {}, 0}; }

// Arguments past the eighth are counted but not stored.
void nativePush64(std::uint64_t value) {
    if (current.argCount < 8)
        current.args[current.argCount] = value;
    ++current.argCount;
}

// Calls past maxCalls are still counted and answered, only not recorded.
std::uint64_t *nativeCall() {
    if (game.callCount < SimulatedGame::maxCalls)
        game.calls[game.callCount] = current;
    ++game.callCount;
    play(current);
    return resultSlots;
}
}
