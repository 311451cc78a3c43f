// Frames, saves included, and the settings load allocate nothing on the heap. Every malloc,
// calloc, realloc and operator new of the process is counted while the plugin runs; what the
// stand-ins allocate for their own bookkeeping is left out.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/hotkeys.h"
#include "host/plugin_main.h"
#include "script_hook_stand_in.h"
#include "settings/settings.h"
#include "settings_file_text.h"
#include "stand_in_scope.h"
#include "temporary_folder.h"
#include "windows_stand_in.h"

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
void __libc_free(void *pointer);
}

namespace {

bool counting;
long allocations;

void noteAllocation() {
    if (counting && standIn::depth == 0)
        ++allocations;
}

void *allocate(std::size_t size) {
    noteAllocation();
    void *pointer = __libc_malloc(size ? size : 1);
    if (!pointer)
        throw std::bad_alloc();
    return pointer;
}

} // namespace

extern "C" {
void *malloc(std::size_t size) {
    noteAllocation();
    return __libc_malloc(size);
}
void *calloc(std::size_t count, std::size_t size) {
    noteAllocation();
    return __libc_calloc(count, size);
}
void *realloc(void *pointer, std::size_t size) {
    noteAllocation();
    return __libc_realloc(pointer, size);
}
void free(void *pointer) { __libc_free(pointer); }
}

void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
void operator delete(void *pointer) noexcept { __libc_free(pointer); }
void operator delete[](void *pointer) noexcept { __libc_free(pointer); }
void operator delete(void *pointer, std::size_t) noexcept { __libc_free(pointer); }
void operator delete[](void *pointer, std::size_t) noexcept { __libc_free(pointer); }

namespace {

TEST(FrameHeap, CounterSeesAllocations) {
    counting = true;
    allocations = 0;
    std::string *text = new std::string(100, 'x');
    void *block = std::malloc(10);
    counting = false;
    std::free(block);
    delete text;
    EXPECT_GE(allocations, 3);
}

TEST(FrameHeap, LoadAndFramesWithSavesAllocateNothing) {
    standIn::TemporaryFolder folder;
    folder.write(settingsPath,
                 standIn::settingsFileText({{posXKey, "0.5abc"}, {posYKey, "0x1.8p-2"}, {fontSizeIndexKey, "1"}}));
    standIn::resetGame();
    standIn::resetWindows();
    standIn::game.setWaypoint({100, 200});
    standIn::game.character = {1, 2, 110};

    // Each group of keys is held for 50 frames, the groups in turn; the size key is pressed at the
    // start of each first group.
    const int held[][3] = {{controlKey, rightKey, sizeKey}, {controlKey, downKey, fineStepKey}, {controlKey, 0, 0}};
    const int frames = 600;
    const int framesHeld = 50;
    std::int32_t sizes[frames];

    counting = true;
    allocations = 0;
    loadSettings();
    const Settings loaded = settings;
    for (int frame = 0; frame < frames; ++frame) {
        const int *keys = held[(frame / framesHeld) % 3];
        standIn::setKeysDown({keys[0], keys[1], keys[2]});
        standIn::tickCount = 1000 + 16u * static_cast<unsigned>(frame);
        updateFrame();
        sizes[frame] = settings.fontSizeIndex;
    }
    counting = false;

    EXPECT_EQ(allocations, 0);
    // The file's values, so that the counted load parsed them.
    EXPECT_EQ(loaded.posX, 0.5f);
    EXPECT_EQ(loaded.posY, 0.375f);
    EXPECT_EQ(loaded.fontSizeIndex, 1);
    EXPECT_GT(standIn::countCalls("WritePrivateProfileStringA"), 300u);
    EXPECT_EQ(standIn::game.textCount, 600u);
    // The keys took effect, so that the counted frames stepped the size and moved the label.
    std::vector<int> sizeSteps;
    for (int frame = 0; frame < frames; ++frame) {
        if (sizes[frame] != (frame == 0 ? loaded.fontSizeIndex : sizes[frame - 1]))
            sizeSteps.push_back(frame);
    }
    EXPECT_EQ(sizeSteps, (std::vector<int>{0, 3 * framesHeld, 6 * framesHeld, 9 * framesHeld}))
        << "the frames where the size stepped are not those where the size key went down";
    EXPECT_GT(settings.posX, loaded.posX);
    EXPECT_GT(settings.posY, loaded.posY);
}

} // namespace
