// DllMain's reasons and the frame loop of scriptMain.

#include <vector>

#include <gtest/gtest.h>

#include "controls/hotkeys.h"
#include "host/plugin_main.h"
#include "native_calls.h"
#include "settings/settings.h"
#include "settings_file_text.h"
#include "temporary_folder.h"
#include "windows_stand_in.h"

namespace {

using standIn::game;

HINSTANCE moduleHandle() { return reinterpret_cast<HINSTANCE>(0x7FF612340000); }

struct DllMainCase {
    DWORD reason;
    LPVOID reserved;
    int registers;
    int unregisters;
};

std::ostream &operator<<(std::ostream &out, const DllMainCase &c) {
    return out << "reason " << c.reason << (c.reserved ? " reserved" : "");
}

class DllMainReasons : public testing::TestWithParam<DllMainCase> {};

TEST_P(DllMainReasons, RegistersAtAttachAndUnregistersAtEveryDetach) {
    const DllMainCase &c = GetParam();
    standIn::resetGame();

    EXPECT_EQ(DllMain(moduleHandle(), c.reason, c.reserved), TRUE);

    EXPECT_EQ(game.registerCount, c.registers);
    EXPECT_EQ(game.unregisterCount, c.unregisters);
    if (c.registers) {
        EXPECT_EQ(game.registeredModule, moduleHandle());
        EXPECT_EQ(game.scriptEntry, &scriptMain);
    }
    if (c.unregisters) {
        EXPECT_EQ(game.unregisteredModule, moduleHandle());
    }
    EXPECT_EQ(game.callCount, 0u);
}

INSTANTIATE_TEST_SUITE_P(Reasons, DllMainReasons,
                         testing::Values(DllMainCase{DLL_PROCESS_ATTACH, nullptr, 1, 0},
                                         DllMainCase{DLL_PROCESS_DETACH, nullptr, 0, 1},
                                         DllMainCase{DLL_PROCESS_DETACH, reinterpret_cast<LPVOID>(1), 0, 1},
                                         DllMainCase{DLL_THREAD_ATTACH, nullptr, 0, 0},
                                         DllMainCase{DLL_THREAD_DETACH, nullptr, 0, 0}, DllMainCase{7, nullptr, 0, 0}));

// A frame without a waypoint still reads the keys and acts on them, so that the label can be
// placed while it is hidden; of the natives it asks only whether a waypoint is set.
TEST(UpdateFrame, WithoutAWaypointReadsTheKeysAndAsksOnlyForTheWaypoint) {
    standIn::resetGame();
    standIn::resetWindows();
    standIn::TemporaryFolder folder;
    settings = Settings{};
    // A frame with Left Ctrl alone ends any hold left by an earlier test.
    standIn::setKeysDown({controlKey});
    updateFrame();
    standIn::setKeysDown({controlKey, rightKey});
    standIn::resetGame();

    updateFrame();

    EXPECT_GT(settings.posX, Settings{}.posX);
    EXPECT_TRUE(folder.exists(settingsPath));
    standIn::expectFrameCalls({{nativeHashes::waypointActive, {}}});
    EXPECT_EQ(game.textCount, 0u);
}

// What each frame left when its wait came: the labels drawn so far, the last one's place, and
// the Windows calls made so far.
struct FrameEnd {
    std::uint32_t labels;
    float x;
    float y;
    std::size_t windowsCalls;
    unsigned long waitMs;
};

std::vector<FrameEnd> frameEnds;

void noteFrameEnd() {
    frameEnds.push_back(
        FrameEnd{game.textCount, game.lastText.x, game.lastText.y, standIn::windowsCalls.size(), game.lastWaitMs});
}

// The Windows calls of the settings load (posX, posY, fontSizeIndex), and of a frame without
// Left Ctrl (Left Ctrl, Left Shift, the tick count).
const std::size_t loadCalls = 3;
const std::size_t frameCalls = 3;

TEST(ScriptMain, LoadsSettingsOnceThenRunsOneFrameBeforeEachZeroWait) {
    const std::uint32_t frames = 3;
    standIn::resetGame();
    standIn::resetWindows();
    standIn::TemporaryFolder folder;
    folder.write(settingsPath,
                 standIn::settingsFileText({{posXKey, "0.5"}, {posYKey, "0.25"}, {fontSizeIndexKey, "2"}}));
    game.setWaypoint({1.0f, 0});
    frameEnds.clear();
    standIn::atEachWait = noteFrameEnd;
    standIn::stopAfterWaits = frames;

    EXPECT_THROW(scriptMain(), standIn::ScriptStopped);

    ASSERT_EQ(standIn::windowsCalls.size(), loadCalls + frames * frameCalls);
    EXPECT_EQ(standIn::countCalls("GetPrivateProfile"), loadCalls);
    EXPECT_EQ(standIn::windowsCalls[loadCalls - 1].substr(0, 21), "GetPrivateProfileIntA");
    EXPECT_EQ(standIn::windowsCalls[loadCalls], "GetAsyncKeyState A2");
    EXPECT_EQ(game.waitCount, frames);
    ASSERT_EQ(frameEnds.size(), frames);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const FrameEnd &end = frameEnds[frame];
        EXPECT_EQ(end.labels, frame + 1) << "frame " << frame;
        EXPECT_EQ(end.x, 0.5f) << "frame " << frame;
        EXPECT_EQ(end.y, 0.25f) << "frame " << frame;
        EXPECT_EQ(end.windowsCalls, loadCalls + frameCalls * (frame + 1)) << "frame " << frame;
        EXPECT_EQ(end.waitMs, 0u) << "frame " << frame;
    }
}

} // namespace
