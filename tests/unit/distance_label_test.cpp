// The natives a label frame calls, with their exact argument slots, and the scale per size index.

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "fake_script_hook.h"
#include "overlay/distance_label.h"
#include "settings/settings.h"

namespace {

using namespace nativeHashes;

// Puts the float's bits in the low half with a zero high half, so a match also shows the plugin
// pushes floats with clean high halves.
std::uint64_t bits(float value) {
    std::uint32_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

struct ExpectedCall {
    std::uint64_t hash;
    std::vector<std::uint64_t> args;
};

// ASSERT on the count first, so the loop never asks call() for an index that would throw;
// arguments are compared only up to argCount.
void expectCalls(const std::vector<ExpectedCall> &expected) {
    ASSERT_EQ(fakeHook::callCount(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const fakeHook::NativeCall &actual = fakeHook::call(i);
        EXPECT_EQ(actual.hash, expected[i].hash) << "call " << i;
        std::vector<std::uint64_t> args(actual.args.begin(), actual.args.begin() + actual.argCount);
        EXPECT_EQ(args, expected[i].args) << "call " << i;
    }
}

// Reads the text the fake captured while createVarString ran, not the plugin's own buffer.
const char *drawnText(std::size_t createVarStringCall) { return fakeHook::call(createVarStringCall).text; }

class DistanceLabel : public testing::Test {
  protected:
    // The fake and the plugin's settings are globals, so each test starts from a clean state.
    void SetUp() override {
        fakeHook::reset();
        settings = Settings{};
    }
};

TEST_F(DistanceLabel, WithoutWaypointMakesOneCall) {
    fakeHook::setNoWaypoint();
    drawDistanceLabel();
    expectCalls({{waypointActive, {}}});
}

TEST_F(DistanceLabel, DrawsTheLabelWithElevenCallsInOrder) {
    // A handle with bits set near the top of its 32 bits, to check it is passed on as a plain
    // 32-bit value; size index 1 should give scale 0.38.
    fakeHook::setWaypoint({100.5f, -200.25f}, 0xFFFFFFF0u, {1.0f, 2.0f, 3.0f}, 0x0000123456789ABCu);
    settings.posX = 0.25f;
    settings.posY = 0.75f;
    settings.fontSizeIndex = 1;

    drawDistanceLabel();

    const char *literal = "LITERAL_STRING";
    ASSERT_EQ(fakeHook::callCount(), 11u);
    // The two string pointers are the plugin's own addresses, so they are taken from the recorded
    // call; the literal is checked by its content.
    std::uint64_t literalArg = fakeHook::call(9).args[1];
    std::uint64_t labelArg = fakeHook::call(9).args[2];
    EXPECT_STREQ(reinterpret_cast<const char *>(literalArg), literal);
    expectCalls({
        {waypointActive, {}},
        {waypointCoords, {}},
        {playerPed, {}},
        {entityCoords, {0xFFFFFFF0u, 1, 0}},
        {distanceBetweenCoords, {bits(1.0f), bits(2.0f), bits(3.0f), bits(100.5f), bits(-200.25f), bits(0.0f), 0}},
        {setTextScale, {bits(0.38f), bits(0.38f)}},
        {setTextColor, {255, 255, 255, 230}},
        {setTextCentre, {0}},
        {setTextDropShadow, {1, 0, 0, 0, 255}},
        {createVarString, {10, literalArg, labelArg}},
        {displayText, {0x0000123456789ABCu, bits(0.25f), bits(0.75f)}},
    });
}

TEST_F(DistanceLabel, ReadsOnlyTheLowHalfOfTheWaypointFlag) {
    // The high half is all ones and the low half is zero: a 64-bit read would see a waypoint and
    // make more calls, so a single call shows only the low half is read.
    fakeHook::setResult(waypointActive, {0xFFFFFFFF00000000u, 0, 0});
    drawDistanceLabel();
    EXPECT_EQ(fakeHook::callCount(), 1u);
}

TEST_F(DistanceLabel, PassesTextAndPositionsOnUnchanged) {
    // The player is at height 110, but the distance is measured in x and y only, so it is 2.25,
    // drawn as "2.2 m". Default size index 0 gives scale 0.30, and text pointer 0 reaches
    // displayText.
    fakeHook::setWaypoint({2.25f, 0}, 7, {0, 0, 110.0f}, 0);
    settings.posX = -0.5f;
    // Infinity and a negative position are passed to displayText as given, without clamping.
    settings.posY = std::numeric_limits<float>::infinity();

    drawDistanceLabel();

    ASSERT_EQ(fakeHook::callCount(), 11u);
    EXPECT_STREQ(drawnText(9), "2.2 m");
    expectCalls({{waypointActive, {}},
                 {waypointCoords, {}},
                 {playerPed, {}},
                 {entityCoords, {7, 1, 0}},
                 {distanceBetweenCoords, {0, 0, bits(110.0f), bits(2.25f), 0, 0, 0}},
                 {setTextScale, {bits(0.30f), bits(0.30f)}},
                 {setTextColor, {255, 255, 255, 230}},
                 {setTextCentre, {0}},
                 {setTextDropShadow, {1, 0, 0, 0, 255}},
                 {createVarString, {10, fakeHook::call(9).args[1], fakeHook::call(9).args[2]}},
                 {displayText, {0, bits(-0.5f), bits(std::numeric_limits<float>::infinity())}}});
}

// The game's waypoint lies at height 0, under the character's feet only at sea level: the
// distance is measured over the ground, so a character standing on the waypoint's x and y, high
// on a hill, reads 0.0 m, and one 30 m and 40 m away on the map reads 50.0 m.
TEST_F(DistanceLabel, MeasuresOverTheGroundWhateverTheCharactersHeight) {
    struct Case {
        fakeHook::Position character;
        const char *label;
    };
    // The first character stands above the waypoint's x and y; the second is 30 m and 40 m off on
    // the map, so 50 m.
    for (Case c : {Case{{120.0f, -90.0f, 150.0f}, "0.0 m"}, Case{{150.0f, -50.0f, 412.5f}, "50.0 m"}}) {
        fakeHook::clearCalls();
        fakeHook::setWaypoint({120.0f, -90.0f}, 1, c.character, 0x1000);
        drawDistanceLabel();
        ASSERT_EQ(fakeHook::callCount(), 11u);
        // Argument 6 of the distance call (call 4) is the "use z" flag; 0 keeps the height out of
        // the distance.
        EXPECT_EQ(fakeHook::call(4).args[6], 0u);
        EXPECT_STREQ(drawnText(9), c.label) << "character at height " << c.character.z;
    }
}

// The longest texts a float gives, from the largest finite answers the game could give (the
// plugin trusts the distance native), fit the label's buffer whole: a sign, 39 digits, the
// decimal and the unit.
TEST_F(DistanceLabel, TheLargestDistancesAreDrawnWithAllTheirDigits) {
    const float largest = std::numeric_limits<float>::max();
    for (float distance : {largest, -largest}) {
        fakeHook::clearCalls();
        fakeHook::setWaypoint({0, 0}, 1, {0, 0, 0}, 0x1000);
        // The scripted answer replaces the fake's own measurement, so the plugin is given the
        // largest finite float and its negative.
        fakeHook::setResult(distanceBetweenCoords, {fakeHook::floatSlotWithJunk(distance), 0, 0});
        drawDistanceLabel();
        ASSERT_EQ(fakeHook::callCount(), 11u);
        EXPECT_STREQ(drawnText(9), distance > 0 ? "340282346638528859811704183484516925440.0 m"
                                                : "-340282346638528859811704183484516925440.0 m");
    }
}

struct ScaleCase {
    std::int32_t index;
    float scale;
};

// Lets gtest name a failing case by its size index.
std::ostream &operator<<(std::ostream &out, const ScaleCase &c) { return out << "index " << c.index; }

class ScalePerIndex : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScalePerIndex, DrawsAtTheTableEntryOrTheNearestOne) {
    // TEST_P has no SetUp here, so the fake and the settings are reset inside the test.
    fakeHook::reset();
    fakeHook::setWaypoint({1.0f, 0}, 1, {0, 0, 0}, 0x1000);
    settings = Settings{};
    settings.fontSizeIndex = GetParam().index;

    drawDistanceLabel();

    ASSERT_EQ(fakeHook::callCount(), 11u);
    const fakeHook::NativeCall &scaleCall = fakeHook::call(5);
    EXPECT_EQ(scaleCall.hash, setTextScale);
    ASSERT_EQ(scaleCall.argCount, 2u);
    EXPECT_EQ(scaleCall.args[0], bits(GetParam().scale));
    EXPECT_EQ(scaleCall.args[1], bits(GetParam().scale));
}

// Three table entries; indices below 0, down to INT_MIN, use the first, and indices above 2, up to
// INT_MAX, use the last. INT_MIN is written as -2147483647 - 1 because 2147483648 does not fit in
// an int literal.
INSTANTIATE_TEST_SUITE_P(Indices, ScalePerIndex,
                         testing::Values(ScaleCase{0, 0.30f}, ScaleCase{1, 0.38f}, ScaleCase{2, 0.45f},
                                         ScaleCase{-1, 0.30f}, ScaleCase{-2147483647 - 1, 0.30f}, ScaleCase{3, 0.45f},
                                         ScaleCase{2147483647, 0.45f}));

} // namespace
