// The one simulated game behind every stand-in script hook: the world, the natives' answers by
// hash, and the record of what the script did. simulated_game.cpp is compiled into the Linux
// tests and, with MinGW, into the stand-in ScriptHookRDR2.dll, whose host uses this header alone.
#pragma once

#include <cstdint>

#include "native_hashes.h"

struct MapPoint {
    float x;
    float y;
};

struct Position {
    float x;
    float y;
    float z;
};

struct NativeCallRecord {
    std::uint64_t hash;
    std::uint64_t args[8];
    std::uint32_t argCount;
};

// A text the script drew, with the style set for it.
struct DrawnText {
    char text[64]; // what its text pointer named: empty unless that is the game's own string
    std::uint64_t textPointer;
    float x;
    float y;
    float scale;
    std::uint32_t color[4];
    std::uint32_t centre;
    std::uint32_t shadow[5];
    std::uint32_t frame; // the waits the script had made before it drew the text
};

struct SimulatedGame {
    // The game leaves whatever it likes in the high half of a 32-bit result's slot, and in the
    // slots a result does not fill.
    static const std::uint64_t junk = 0xBAADF00D00000000u;
    static const std::uint64_t unusedSlot = 0xBAADF00DDEADBEEFu;
    static const std::uint32_t maxRecorded = 16;

    // The world. The map waypoint has no height: the game always gives it z = 0.
    bool waypointSet = false;
    MapPoint waypoint{};
    Position character{};
    std::uint32_t characterHandle = 42;

    // The script as the plugin registered it, and its waits.
    void *registeredModule = nullptr;
    void (*scriptEntry)() = nullptr;
    int registerCount = 0;
    void *unregisteredModule = nullptr;
    int unregisterCount = 0;
    std::uint32_t waitCount = 0;
    unsigned long lastWaitMs = 12345;

    // What the script did: how many natives it called in all and in the current frame (since
    // the last wait, or since the game was made), the last maxRecorded calls of the frame, and
    // the last text drawn.
    std::uint32_t callCount = 0;
    std::uint32_t frameCallCount = 0;
    std::uint32_t textCount = 0;
    DrawnText lastText{};
    char madeText[64]{}; // the text createVarString was last given: the game's own string

    void setWaypoint(MapPoint point) {
        waypointSet = true;
        waypoint = point;
    }
    void clearWaypoint() { waypointSet = false; }

    // From now on the native answers with these slots, whatever the world holds.
    void setAnswer(std::uint64_t hash, std::uint64_t slot0, std::uint64_t slot1 = unusedSlot,
                   std::uint64_t slot2 = unusedSlot);

    // The current frame's call at index, counted from 0, or null when it was not kept.
    const NativeCallRecord *frameCall(std::uint32_t index) const {
        bool kept = index < frameCallCount && frameCallCount - index <= maxRecorded;
        return kept ? &recentCalls_[index % maxRecorded] : nullptr;
    }

    // The last call of a native in the current frame, or null when the frame has not called it.
    const NativeCallRecord *lastCall(std::uint64_t hash) const {
        for (std::uint32_t i = frameCallCount; i-- > 0;) {
            const NativeCallRecord *call = frameCall(i);
            if (!call)
                return nullptr;
            if (call->hash == hash)
                return call;
        }
        return nullptr;
    }

    // The text drawn in the frame that the script's last wait ended, or null.
    const DrawnText *labelOfLastFrame() const {
        return textCount > 0 && lastText.frame + 1 == waitCount ? &lastText : nullptr;
    }

    // The script hook's side: what the stand-in hooks pass on.
    void registerScript(void *module, void (*entry)());
    void unregisterScript(void *module);
    void wait(unsigned long ms);
    void beginCall(std::uint64_t hash);
    void pushArg(std::uint64_t value);
    std::uint64_t *runCall();

  private:
    struct Answer {
        std::uint64_t hash;
        std::uint64_t slots[3];
    };

    NativeCallRecord recentCalls_[maxRecorded]{};
    Answer answers_[maxRecorded]{};
    std::uint32_t answerCount_ = 0;
    NativeCallRecord current_{};
    std::uint64_t result_[3]{};
    DrawnText style_{};

    void answer(const NativeCallRecord &call);
    void record(const NativeCallRecord &call);
};
