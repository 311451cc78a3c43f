// GoogleTest helpers for the natives the plugin calls in the simulated game: a call's slots
// compared by hash, or a frame's calls compared in order where the order is the subject.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "script_hook_stand_in.h"

namespace standIn {

// The slot a float travels in: its bit pattern in the low half.
inline std::uint64_t floatSlot(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct ExpectedCall {
    std::uint64_t hash;
    std::vector<std::uint64_t> args;
};

// The call's argument slots; the game keeps 8, the most a native of the plugin's takes.
inline std::vector<std::uint64_t> argsOf(const NativeCallRecord &call) {
    if (call.argCount > 8)
        ADD_FAILURE() << "native 0x" << std::hex << call.hash << " was given " << std::dec << call.argCount
                      << " arguments";
    return std::vector<std::uint64_t>(call.args, call.args + (call.argCount < 8 ? call.argCount : 8));
}

// The argument slots of the last call of each native named, in the current frame.
inline void expectLastCalls(const std::vector<ExpectedCall> &expected) {
    for (const ExpectedCall &call : expected) {
        const NativeCallRecord *actual = game.lastCall(call.hash);
        if (!actual) {
            ADD_FAILURE() << "native 0x" << std::hex << call.hash << " was not called";
            continue;
        }
        EXPECT_EQ(argsOf(*actual), call.args) << "native 0x" << std::hex << call.hash;
    }
}

// Every native call of the current frame, in order, with its argument slots.
inline void expectFrameCalls(const std::vector<ExpectedCall> &expected) {
    ASSERT_EQ(game.frameCallCount, expected.size());
    for (std::uint32_t i = 0; i < expected.size(); ++i) {
        const NativeCallRecord *actual = game.frameCall(i);
        ASSERT_NE(actual, nullptr) << "call " << i;
        EXPECT_EQ(actual->hash, expected[i].hash) << "call " << i;
        EXPECT_EQ(argsOf(*actual), expected[i].args) << "call " << i;
    }
}

// The argument slots of the last call of a native in the current frame; empty when it was not
// called.
inline std::vector<std::uint64_t> lastArgs(std::uint64_t hash) {
    const NativeCallRecord *call = game.lastCall(hash);
    return call ? argsOf(*call) : std::vector<std::uint64_t>{};
}

} // namespace standIn
