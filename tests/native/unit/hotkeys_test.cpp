// Placement hotkeys, frame by frame: each script row sets the keys held and the tick count,
// runs one frame and checks the placement, the saves and the key queries of that frame.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/plugin_main.h"
#include "native_calls.h"
#include "overlay/font_scales.h"
#include "settings/settings.h"
#include "settings_file_text.h"
#include "temporary_folder.h"
#include "windows_stand_in.h"

namespace {

// The keys as players know them from the README and the install guide, spelled here and nowhere
// else in the tests: moving one in the plugin must fail here. The other tests take the plugin's
// constants from hotkeys.h.
const int ctrl = VK_LCONTROL;
const int shift = VK_LSHIFT;
const int left = VK_LEFT;
const int right = VK_RIGHT;
const int up = VK_UP;
const int down = VK_DOWN;
const int f1 = VK_F1;

const float step = 0.01f;
const float fine = 0.002f;
const float x0 = Settings{}.posX;
const float y0 = Settings{}.posY;

// Ticks, in milliseconds. A hold begins at press (a second one at laterPress), frames come
// frameTicks apart, and a held arrow steps at once and then rests: at press + rest it still
// rests, at press + rest + 1 it repeats, and then in every frame.
const std::uint32_t rest = 300;
const std::uint32_t press = 1000;
const std::uint32_t laterPress = 2000;
const std::uint32_t frameTicks = 16;

// A save writes the three values; a frame asks for Left Ctrl and Left Shift, and with Left Ctrl
// down for the four arrows and F1 too.
const unsigned writesPerSave = 3;
const unsigned keyQueriesWithoutCtrl = 2;
const unsigned keyQueriesWithCtrl = keyQueriesWithoutCtrl + 5;

struct Frame {
    std::vector<int> keys;
    std::uint32_t tick;
    float posX;
    float posY;
    std::int32_t index;
    int saves;
};

class Hotkeys : public testing::Test {
  protected:
    void SetUp() override {
        // A frame with Left Ctrl down and nothing else ends any hold and any F1 latch.
        standIn::resetGame();
        standIn::resetWindows();
        standIn::setKeysDown({ctrl});
        standIn::tickCount = 5;
        updateFrame();
        standIn::resetWindows();
        settings = Settings{};
    }

    void play(const std::vector<Frame> &frames) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Frame &frame = frames[i];
            standIn::windowsCalls.clear();
            standIn::setKeysDown({});
            for (int key : frame.keys)
                standIn::setKeyState(key, static_cast<SHORT>(0x8000));
            standIn::tickCount = frame.tick;

            updateFrame();

            bool controlDown = false;
            for (int key : frame.keys)
                controlDown = controlDown || key == ctrl;
            EXPECT_EQ(settings.posX, frame.posX) << "frame " << i;
            EXPECT_EQ(settings.posY, frame.posY) << "frame " << i;
            EXPECT_EQ(settings.fontSizeIndex, frame.index) << "frame " << i;
            EXPECT_EQ(standIn::countCalls("WritePrivateProfileStringA"), writesPerSave * frame.saves) << "frame " << i;
            EXPECT_EQ(standIn::countCalls("GetAsyncKeyState"), controlDown ? keyQueriesWithCtrl : keyQueriesWithoutCtrl)
                << "frame " << i;
            EXPECT_EQ(standIn::countCalls("GetTickCount"), 1u) << "frame " << i;
        }
    }

    standIn::TemporaryFolder folder;
};

TEST_F(Hotkeys, HoldRestsUntilItsRestIsOverThenRepeatsEveryFrame) {
    float x1 = x0 - step;
    play({{{ctrl, left}, press, x1, y0, 0, 1},
          {{ctrl, left}, press + frameTicks, x1, y0, 0, 0},
          {{ctrl, left}, press + rest, x1, y0, 0, 0},
          {{ctrl, left}, press + rest + 1, x1 - step, y0, 0, 1},
          {{ctrl, left}, press + rest + 1 + frameTicks, x1 - step - step, y0, 0, 1},
          {{ctrl, left}, press + rest + 1 + 2 * frameTicks, x1 - step - step - step, y0, 0, 1},
          {{ctrl}, press + rest + 1 + 3 * frameTicks, x1 - step - step - step, y0, 0, 0}});
}

// A release ends the hold: the next hold of the same arrow steps at once, then takes its own
// rest, counted from its own start, before it repeats.
TEST_F(Hotkeys, AHoldAfterAReleaseStepsAtOnceAndTakesItsOwnRest) {
    float x1 = x0 + step;
    float x2 = x1 + step;
    play({{{ctrl, right}, press, x1, y0, 0, 1},
          {{ctrl}, press + frameTicks, x1, y0, 0, 0},
          {{ctrl, right}, laterPress, x2, y0, 0, 1},
          {{ctrl, right}, laterPress + frameTicks, x2, y0, 0, 0},
          {{ctrl, right}, laterPress + rest, x2, y0, 0, 0},
          {{ctrl, right}, laterPress + rest + 1, x2 + step, y0, 0, 1}});
}

TEST_F(Hotkeys, ShiftChangesTheStepMidHoldWithoutANewPause) {
    float y1 = y0 - step;
    play({{{ctrl, up}, press, x0, y1, 0, 1},
          {{ctrl, shift, up}, press + rest / 3, x0, y1, 0, 0},
          {{ctrl, shift, up}, press + rest + 1, x0, y1 - fine, 0, 1},
          {{ctrl, up}, press + rest + 1 + frameTicks, x0, y1 - fine - step, 0, 1},
          {{ctrl, shift, up}, press + rest + 1 + 2 * frameTicks, x0, y1 - fine - step - fine, 0, 1}});
}

// A tap: the keys held for one frame, then Left Ctrl alone. The label moves once, by a step or a
// fine step in the arrow's direction, and stays in the next frame.
struct Tap {
    const char *name;
    std::vector<int> keys;
    float dx;
    float dy;
};

std::ostream &operator<<(std::ostream &out, const Tap &c) { return out << c.name; }

class Taps : public Hotkeys, public testing::WithParamInterface<Tap> {};

TEST_P(Taps, MoveTheLabelOnceAndSaveIt) {
    const Tap &tap = GetParam();
    const float x = x0 + tap.dx;
    const float y = y0 + tap.dy;
    play({{tap.keys, press, x, y, 0, 1}, {{ctrl}, press + frameTicks, x, y, 0, 0}});
}

const int eitherShift = 0x10;
const int rightShift = 0xA1;

INSTANTIATE_TEST_SUITE_P(
    OneFrame, Taps,
    testing::Values(Tap{"Left", {ctrl, left}, -step, 0}, Tap{"Right", {ctrl, right}, step, 0},
                    Tap{"Up", {ctrl, up}, 0, -step}, Tap{"Down", {ctrl, down}, 0, step},
                    Tap{"FineRight", {ctrl, shift, right}, fine, 0}, Tap{"FineDown", {ctrl, shift, down}, 0, fine},
                    Tap{"RightShiftAndEitherSideShiftAreNotFine", {ctrl, eitherShift, rightShift, right}, step, 0}),
    [](const testing::TestParamInfo<Tap> &info) { return std::string(info.param.name); });

TEST_F(Hotkeys, OppositeArrowsStepDownThenUpInFloat) {
    float x1 = (x0 - step) + step;
    float y1 = (y0 - step) + step;
    play({{{ctrl, left, right}, press, x1, y0, 0, 2},
          {{ctrl, left, right, up, down}, laterPress, (x1 - step) + step, y1, 0, 4}});
}

TEST_F(Hotkeys, EveryKeyInOneFrameSavesFiveTimesInKeyOrder) {
    standIn::setKeysDown({ctrl, left, right, up, down, f1});
    standIn::tickCount = press;

    updateFrame();

    auto write = [](const char *key, const std::string &text) {
        return std::string("WritePrivateProfileStringA ") + settingsSection + " " + key + " " + text + " " +
               settingsPath;
    };
    auto save = [&](float x, float y, int index) {
        return std::vector<std::string>{write(posXKey, standIn::savedPositionText(x)),
                                        write(posYKey, standIn::savedPositionText(y)),
                                        write(fontSizeIndexKey, std::to_string(index))};
    };
    auto query = [](int key) {
        char line[32];
        std::snprintf(line, sizeof line, "GetAsyncKeyState %02X", key);
        return std::string(line);
    };
    std::vector<std::string> expected{query(ctrl), query(shift), "GetTickCount", query(left)};
    auto append = [&](const std::vector<std::string> &lines) {
        expected.insert(expected.end(), lines.begin(), lines.end());
    };
    float x1 = x0 - step;
    float y1 = y0 - step;
    append(save(x1, y0, 0));
    expected.push_back(query(right));
    append(save(x1 + step, y0, 0));
    expected.push_back(query(up));
    append(save(x1 + step, y1, 0));
    expected.push_back(query(down));
    append(save(x1 + step, y1 + step, 0));
    expected.push_back(query(f1));
    append(save(x1 + step, y1 + step, 1));
    EXPECT_EQ(standIn::windowsCalls, expected);
}

// Left Ctrl goes up a third into the rest, the arrow too, the arrow comes back alone, and Left
// Ctrl with it two thirds into the rest: the hold goes on from its first press.
TEST_F(Hotkeys, ControlReleasedMidHoldKeepsTheHold) {
    float x1 = x0 + step;
    play({{{ctrl, right}, press, x1, y0, 0, 1},
          {{right}, press + rest / 3, x1, y0, 0, 0},
          {{}, press + rest / 2, x1, y0, 0, 0},
          {{right}, press + 3 * rest / 5, x1, y0, 0, 0},
          {{ctrl, right}, press + 2 * rest / 3, x1, y0, 0, 0},
          {{ctrl, right}, press + rest + 1, x1 + step, y0, 0, 1}});
}

TEST_F(Hotkeys, ControlPressedAgainAfterTheRestRepeatsAtOnce) {
    float x1 = x0 + step;
    play({{{ctrl, right}, press, x1, y0, 0, 1},
          {{right}, press + rest / 3, x1, y0, 0, 0},
          {{ctrl, right}, press + rest + rest / 3, x1 + step, y0, 0, 1},
          {{ctrl, right}, press + rest + rest / 3 + frameTicks, x1 + step + step, y0, 0, 1}});
}

TEST_F(Hotkeys, ArrowAlreadyDownWhenControlGoesDownStartsAHold) {
    float x1 = x0 + step;
    play({{{right}, press, x0, y0, 0, 0},
          {{ctrl, right}, laterPress, x1, y0, 0, 1},
          {{ctrl, right}, laterPress + rest, x1, y0, 0, 0},
          {{ctrl, right}, laterPress + rest + 1, x1 + step, y0, 0, 1}});
}

TEST_F(Hotkeys, F1ActsOncePerPressAndStaysLatchedWhileControlIsUp) {
    play({{{ctrl, f1}, press, x0, y0, 1, 1},
          {{ctrl, f1}, press + frameTicks, x0, y0, 1, 0},
          {{}, press + 2 * frameTicks, x0, y0, 1, 0},
          {{f1}, press + 3 * frameTicks, x0, y0, 1, 0},
          {{ctrl, f1}, press + 4 * frameTicks, x0, y0, 1, 0},
          {{ctrl}, press + 5 * frameTicks, x0, y0, 1, 0},
          {{ctrl, f1}, press + 6 * frameTicks, x0, y0, 2, 1}});
}

// A start of 0 means none recorded: the hold steps at tick 0, and its rest counts from the next
// tick that sees it.
TEST_F(Hotkeys, HoldFirstSeenAtTickZeroRecordsItsStartInTheNextFrame) {
    const std::uint32_t start = 100;
    float x1 = x0 + step;
    play({{{ctrl, right}, 0, x1, y0, 0, 1},
          {{ctrl, right}, 0, x1, y0, 0, 0},
          {{ctrl, right}, start, x1, y0, 0, 0},
          {{ctrl, right}, start + rest, x1, y0, 0, 0},
          {{ctrl, right}, start + rest + 1, x1 + step, y0, 0, 1}});
}

// A hold pressed shortly before the tick count wraps to 0: its rest runs on across the wrap, with
// a frame before it and one after, and ends shortly after it.
TEST_F(Hotkeys, TickCountWrapDoesNotDisturbTheRest) {
    const std::uint32_t restEnd = 0x2Cu;
    const std::uint32_t wrapPress = restEnd - rest;
    float x1 = x0 + step;
    play({{{ctrl, right}, wrapPress, x1, y0, 0, 1},
          {{ctrl, right}, 0xFFFFFF80u, x1, y0, 0, 0},
          {{ctrl, right}, 0x10u, x1, y0, 0, 0},
          {{ctrl, right}, wrapPress + rest, x1, y0, 0, 0},
          {{ctrl, right}, wrapPress + rest + 1, x1 + step, y0, 0, 1}});
}

TEST_F(Hotkeys, OnlyTheMostSignificantBitAndTheLeftHandKeysCount) {
    standIn::setKeysDown({VK_LSHIFT});
    standIn::setKeyState(0x11, static_cast<SHORT>(0x8000)); // VK_CONTROL
    standIn::setKeyState(0xA3, static_cast<SHORT>(0x8000)); // VK_RCONTROL
    standIn::setKeyState(VK_RIGHT, static_cast<SHORT>(0x8000));
    standIn::tickCount = press;
    updateFrame();
    EXPECT_EQ(settings.posX, x0);

    standIn::setKeysDown({});
    standIn::setKeyState(ctrl, static_cast<SHORT>(0x8000));
    standIn::setKeyState(right, 1);
    standIn::setKeyState(shift, 1);
    standIn::setKeyState(f1, 0x7FFF);
    updateFrame();
    EXPECT_EQ(settings.posX, x0);
    EXPECT_EQ(settings.fontSizeIndex, 0);

    standIn::setKeyState(right, static_cast<SHORT>(0x8001));
    updateFrame();
    EXPECT_EQ(settings.posX, x0 + step);
}

TEST_F(Hotkeys, ChangeShowsInTheLabelOfTheSameFrame) {
    standIn::game.setWaypoint({1.0f, 0});
    settings.fontSizeIndex = 1;
    standIn::setKeysDown({ctrl, right, f1});
    standIn::tickCount = press;

    updateFrame();

    using namespace nativeHashes;
    ASSERT_EQ(standIn::lastArgs(setTextScale).size(), 2u);
    ASSERT_EQ(standIn::lastArgs(displayText).size(), 3u);
    EXPECT_EQ(standIn::lastArgs(setTextScale)[0], standIn::floatSlot(fontScales[2]));
    EXPECT_EQ(standIn::lastArgs(displayText)[1], standIn::floatSlot(x0 + step));
}

// Each press of F1 takes the next size of the table, and the label is drawn at its scale; the
// press after the last size comes back to the first.
TEST_F(Hotkeys, F1VisitsEverySizeOfTheTableThenComesBackToTheFirst) {
    standIn::game.setWaypoint({1.0f, 0});
    for (std::int32_t presses = 1; presses <= fontSizeCount; ++presses) {
        const std::int32_t size = presses < fontSizeCount ? presses : 0;
        const std::uint32_t tick = press + 2 * frameTicks * static_cast<std::uint32_t>(presses);
        play({{{ctrl, f1}, tick, x0, y0, size, 1}, {{ctrl}, tick + frameTicks, x0, y0, size, 0}});
        EXPECT_EQ(standIn::game.lastText.scale, fontScales[size]) << presses << " presses";
    }
}

struct IndexStep {
    std::int32_t from;
    std::int32_t to;
};

std::ostream &operator<<(std::ostream &out, const IndexStep &c) { return out << c.from << " to " << c.to; }

class FontSizeStep : public Hotkeys, public testing::WithParamInterface<IndexStep> {};

TEST_P(FontSizeStep, GoesToTheNextIndex) {
    settings.fontSizeIndex = GetParam().from;
    play({{{ctrl, f1}, press, x0, y0, GetParam().to, 1}});
}

// Only a hand-edited file gives these. They step by the same rule, the remainder keeping the sign
// of the index.
INSTANTIATE_TEST_SUITE_P(OutsideTheTable, FontSizeStep,
                         testing::Values(IndexStep{fontSizeCount, 1}, IndexStep{2 * fontSizeCount - 1, 0},
                                         IndexStep{-1, 0}, IndexStep{-2, -1}));

// The extremes, worked out for three sizes: 2147483647 + 1 does not fit 32 bits and leaves 2;
// -2147483648 + 1 leaves -1.
INSTANTIATE_TEST_SUITE_P(Extremes, FontSizeStep,
                         testing::Values(IndexStep{2147483647, 2}, IndexStep{-2147483647 - 1, -1}));

} // namespace
