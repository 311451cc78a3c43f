// The label's natives: the eleven calls of a label frame in order, the one call of a frame
// without a waypoint, and what reaches each native; the distance over the ground; the scale
// per size index.

#include <limits>

#include <gtest/gtest.h>

#include "native_calls.h"
#include "overlay/distance_label.h"
#include "overlay/font_scales.h"
#include "settings/settings.h"

namespace {

using namespace nativeHashes;
using standIn::floatSlot;
using standIn::game;

class DistanceLabel : public testing::Test {
  protected:
    void SetUp() override {
        standIn::resetGame();
        settings = Settings{};
    }
};

// A label frame, one row per world: what the game answers, the placement, and every call the frame
// must make, in order. createVarString's two text pointers are the plugin's own, so the row gives
// the texts they must name instead.
struct LabelFrame {
    const char *name;
    MapPoint waypoint;
    Position character;
    std::uint32_t handle;
    std::uint64_t gameText; // createVarString's answer
    Settings placement;
    const char *label;
    std::vector<standIn::ExpectedCall> calls;
};

std::ostream &operator<<(std::ostream &out, const LabelFrame &c) { return out << c.name; }

class LabelFrames : public DistanceLabel, public testing::WithParamInterface<LabelFrame> {};

TEST_P(LabelFrames, MakeTheElevenCallsInOrder) {
    const LabelFrame &frame = GetParam();
    game.setWaypoint(frame.waypoint);
    game.character = frame.character;
    game.characterHandle = frame.handle;
    game.setAnswer(createVarString, frame.gameText);
    settings = frame.placement;

    drawDistanceLabel();

    const NativeCallRecord *varString = game.lastCall(createVarString);
    ASSERT_NE(varString, nullptr);
    ASSERT_EQ(varString->argCount, 3u);
    EXPECT_STREQ(reinterpret_cast<const char *>(varString->args[1]), "LITERAL_STRING");
    EXPECT_STREQ(game.madeText, frame.label);
    std::vector<standIn::ExpectedCall> calls = frame.calls;
    for (standIn::ExpectedCall &call : calls) {
        if (call.hash == createVarString)
            call.args = {call.args[0], varString->args[1], varString->args[2]};
    }
    standIn::expectFrameCalls(calls);
    EXPECT_EQ(game.textCount, 1u);
}

const float inf = std::numeric_limits<float>::infinity();
const std::uint64_t textPointer = 0x0000123456789ABCu;

const LabelFrame labelFrames[] = {
    // A handle with its top bit set goes on as its 32 bits, the game's text pointer whole.
    {"HighHandleAndTextPointer",
     {100.5f, -200.25f},
     {1.0f, 2.0f, 3.0f},
     0xFFFFFFF0u,
     textPointer,
     {0.25f, 0.75f, 1},
     "225.4 m",
     {{waypointActive, {}},
      {waypointCoords, {}},
      {playerPed, {}},
      {entityCoords, {0xFFFFFFF0u, 1, 0}},
      {distanceBetweenCoords,
       {floatSlot(1.0f), floatSlot(2.0f), floatSlot(3.0f), floatSlot(100.5f), floatSlot(-200.25f), floatSlot(0.0f), 0}},
      {setTextScale, {floatSlot(fontScales[1]), floatSlot(fontScales[1])}},
      {setTextColor, {255, 255, 255, 230}},
      {setTextCentre, {0}},
      {setTextDropShadow, {1, 0, 0, 0, 255}},
      {createVarString, {10}},
      {displayText, {textPointer, floatSlot(0.25f), floatSlot(0.75f)}}}},
    // A null text pointer and positions off the screen go on unchanged; an exact tie rounds to the
    // even digit.
    {"NullTextAndPositionsOffTheScreen",
     {2.25f, 0},
     {0, 0, 110.0f},
     7,
     0,
     {-0.5f, inf, 0},
     "2.2 m",
     {{waypointActive, {}},
      {waypointCoords, {}},
      {playerPed, {}},
      {entityCoords, {7, 1, 0}},
      {distanceBetweenCoords, {0, 0, floatSlot(110.0f), floatSlot(2.25f), 0, 0, 0}},
      {setTextScale, {floatSlot(fontScales[0]), floatSlot(fontScales[0])}},
      {setTextColor, {255, 255, 255, 230}},
      {setTextCentre, {0}},
      {setTextDropShadow, {1, 0, 0, 0, 255}},
      {createVarString, {10}},
      {displayText, {0, floatSlot(-0.5f), floatSlot(inf)}}}},
};

INSTANTIATE_TEST_SUITE_P(Worlds, LabelFrames, testing::ValuesIn(labelFrames),
                         [](const testing::TestParamInfo<LabelFrame> &info) { return std::string(info.param.name); });

// The game leaves junk in the high half of the flag's slot; only the low half says "no waypoint".
TEST_F(DistanceLabel, ReadsOnlyTheLowHalfOfTheWaypointFlag) {
    game.setAnswer(waypointActive, 0xFFFFFFFF00000000u, 0, 0);
    drawDistanceLabel();
    standIn::expectFrameCalls({{waypointActive, {}}});
    EXPECT_EQ(game.textCount, 0u);
}

// The game's waypoint lies at height 0, under the character's feet only at sea level: the
// distance is measured over the ground, so a character standing on the waypoint's x and y, high
// on a hill, reads 0.0 m, and one 30 m and 40 m away on the map reads 50.0 m.
TEST_F(DistanceLabel, MeasuresOverTheGroundWhateverTheCharactersHeight) {
    struct Case {
        Position character;
        const char *label;
    };
    for (Case c : {Case{{120.0f, -90.0f, 150.0f}, "0.0 m"}, Case{{150.0f, -50.0f, 412.5f}, "50.0 m"}}) {
        game.setWaypoint({120.0f, -90.0f});
        game.character = c.character;
        drawDistanceLabel();
        ASSERT_EQ(standIn::lastArgs(distanceBetweenCoords).size(), 7u);
        EXPECT_EQ(standIn::lastArgs(distanceBetweenCoords)[6], 0u);
        EXPECT_STREQ(game.lastText.text, c.label) << "character at height " << c.character.z;
    }
}

// The longest texts a float gives, from the largest finite answers the game could give (the
// plugin trusts the distance native), fit the label's buffer whole: a sign, 39 digits, the
// decimal and the unit.
TEST_F(DistanceLabel, TheLargestDistancesAreDrawnWithAllTheirDigits) {
    const float largest = std::numeric_limits<float>::max();
    game.setWaypoint({0, 0});
    for (float distance : {largest, -largest}) {
        game.setAnswer(distanceBetweenCoords, SimulatedGame::junk | floatSlot(distance));
        drawDistanceLabel();
        EXPECT_STREQ(game.lastText.text, distance > 0 ? "340282346638528859811704183484516925440.0 m"
                                                      : "-340282346638528859811704183484516925440.0 m");
    }
}

struct ScaleCase {
    std::int32_t index;
    float scale;
};

std::ostream &operator<<(std::ostream &out, const ScaleCase &c) { return out << "index " << c.index; }

class ScalePerIndex : public DistanceLabel, public testing::WithParamInterface<ScaleCase> {};

TEST_P(ScalePerIndex, DrawsAtTheTableEntryOrTheNearestOne) {
    game.setWaypoint({1.0f, 0});
    settings.fontSizeIndex = GetParam().index;

    drawDistanceLabel();

    EXPECT_EQ(standIn::lastArgs(setTextScale),
              (std::vector<std::uint64_t>{floatSlot(GetParam().scale), floatSlot(GetParam().scale)}));
}

const std::int32_t lastSize = fontSizeCount - 1;

INSTANTIATE_TEST_SUITE_P(InTheTable, ScalePerIndex,
                         testing::Values(ScaleCase{0, 0.30f}, ScaleCase{1, 0.38f}, ScaleCase{2, 0.45f}));

// Only a hand-edited file gives these: below the table draws at its first size, past it at its last.
INSTANTIATE_TEST_SUITE_P(OutsideTheTable, ScalePerIndex,
                         testing::Values(ScaleCase{-1, fontScales[0]}, ScaleCase{-2147483647 - 1, fontScales[0]},
                                         ScaleCase{fontSizeCount, fontScales[lastSize]},
                                         ScaleCase{2147483647, fontScales[lastSize]}));

} // namespace
