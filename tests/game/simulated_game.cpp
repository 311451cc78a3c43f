// How the simulated game answers the natives and what it keeps of the script's calls. Only the
// game's own rules are modelled: the map waypoint lies at height 0, the distance native counts
// the height only when its last argument is nonzero, and the text style lasts for one draw.

#include "simulated_game.h"

#include <cmath>
#include <cstring>

namespace {

// Reads a float from the low 32 bits of a slot; the high half is ignored, since it may hold junk.
float slotFloat(std::uint64_t slot) {
    std::uint32_t bits = static_cast<std::uint32_t>(slot);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Puts a 32-bit value in the low half with junk above it, so a reader that uses the whole slot
// gets a wrong number.
std::uint64_t intSlot(std::uint32_t value) { return SimulatedGame::junk | value; }

std::uint64_t floatSlot(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return intSlot(bits);
}

// The distance native's answer to its seven argument slots: x1, y1, z1, x2, y2, z2, use z.
float measure(const std::uint64_t *args) {
    // For the points (0, 0, 5) and (3, 4, 0) this gives 5 when the last slot is zero, and the
    // square root of 50 (about 7.07) when it is nonzero.
    float dx = slotFloat(args[0]) - slotFloat(args[3]);
    float dy = slotFloat(args[1]) - slotFloat(args[4]);
    float dz = static_cast<std::uint32_t>(args[6]) != 0 ? slotFloat(args[2]) - slotFloat(args[5]) : 0.0f;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

const float waypointHeight = 0.0f;

} // namespace

// An answer for a hash already held is replaced; a new hash is added, or dropped without notice
// once maxRecorded answers are held.
void SimulatedGame::setAnswer(std::uint64_t hash, std::uint64_t slot0, std::uint64_t slot1, std::uint64_t slot2) {
    Answer *target = nullptr;
    for (std::uint32_t i = 0; i < answerCount_ && !target; ++i) {
        if (answers_[i].hash == hash)
            target = &answers_[i];
    }
    if (!target && answerCount_ < maxRecorded)
        target = &answers_[answerCount_++];
    if (target)
        *target = Answer{hash, {slot0, slot1, slot2}};
}

void SimulatedGame::registerScript(void *module, void (*entry)()) {
    registeredModule = module;
    scriptEntry = entry;
    ++registerCount;
}

// The unregistration is counted whatever the module, but the entry is cleared only for the
// registered one.
void SimulatedGame::unregisterScript(void *module) {
    unregisteredModule = module;
    ++unregisterCount;
    if (module == registeredModule)
        scriptEntry = nullptr;
}

// A wait ends the frame: resetting frameCallCount makes frameCall and lastCall see only the calls
// made after it.
void SimulatedGame::wait(unsigned long ms) {
    ++waitCount;
    lastWaitMs = ms;
    frameCallCount = 0;
}

void SimulatedGame::beginCall(std::uint64_t hash) { current_ = NativeCallRecord{hash, {}, 0}; }

// Arguments past the eighth are not stored but are still counted, so argCount can exceed 8.
void SimulatedGame::pushArg(std::uint64_t value) {
    if (current_.argCount < 8)
        current_.args[current_.argCount] = value;
    ++current_.argCount;
}

// The world's answer is worked out first, and an answer fixed by setAnswer then overwrites it; the
// returned array is reused by the next call.
std::uint64_t *SimulatedGame::runCall() {
    record(current_);
    answer(current_);
    for (std::uint32_t i = 0; i < answerCount_; ++i) {
        if (answers_[i].hash == current_.hash)
            std::memcpy(result_, answers_[i].slots, sizeof result_);
    }
    return result_;
}

void SimulatedGame::record(const NativeCallRecord &call) {
    // A ring of maxRecorded entries: with 20 calls in a frame, calls 4 to 19 are kept and
    // frameCall gives null for 0 to 3.
    recentCalls_[frameCallCount % maxRecorded] = call;
    ++frameCallCount;
    ++callCount;
}

void SimulatedGame::answer(const NativeCallRecord &call) {
    const std::uint64_t *a = call.args;
    result_[0] = result_[1] = result_[2] = unusedSlot;
    auto answerPosition = [this](float x, float y, float z) {
        result_[0] = floatSlot(x);
        result_[1] = floatSlot(y);
        result_[2] = floatSlot(z);
    };
    using namespace nativeHashes;
    switch (call.hash) {
    case waypointActive:
        result_[0] = intSlot(waypointSet ? 1 : 0);
        break;
    case waypointCoords:
        answerPosition(waypoint.x, waypoint.y, waypointHeight);
        break;
    case playerPed:
        result_[0] = intSlot(characterHandle);
        break;
    case entityCoords:
        answerPosition(character.x, character.y, character.z);
        break;
    case distanceBetweenCoords:
        result_[0] = floatSlot(measure(a));
        break;
    case setTextScale:
        style_.scale = slotFloat(a[0]);
        break;
    case setTextColor:
        for (int i = 0; i < 4; ++i)
            style_.color[i] = static_cast<std::uint32_t>(a[i]);
        break;
    case setTextCentre:
        style_.centre = static_cast<std::uint32_t>(a[0]);
        break;
    case setTextDropShadow:
        for (int i = 0; i < 5; ++i)
            style_.shadow[i] = static_cast<std::uint32_t>(a[i]);
        break;
    case createVarString: {
        // The third argument is taken as the text's address; madeText starts zeroed and its last
        // byte is never written, so the copy stays terminated.
        const char *text = reinterpret_cast<const char *>(a[2]);
        std::strncpy(madeText, text ? text : "", sizeof madeText - 1);
        result_[0] = reinterpret_cast<std::uintptr_t>(madeText);
        break;
    }
    case displayText:
        lastText = style_;
        lastText.textPointer = a[0];
        // Only the game's own string is copied; any other pointer leaves the text empty, from the
        // reset style.
        if (a[0] == reinterpret_cast<std::uintptr_t>(madeText))
            std::memcpy(lastText.text, madeText, sizeof lastText.text);
        lastText.x = slotFloat(a[1]);
        lastText.y = slotFloat(a[2]);
        // Stamped with the waits so far, so labelOfLastFrame finds the text only after exactly one
        // more wait.
        lastText.frame = waitCount;
        ++textCount;
        // The style lasts one draw, so the next text starts from a zeroed style.
        style_ = DrawnText{};
        break;
    }
}
