// Loading and saving the settings file, on a real file in a temporary folder.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/settings.h"
#include "settings_file_text.h"
#include "temporary_folder.h"
#include "windows_stand_in.h"

namespace {

using Lines = std::vector<std::string>;
using standIn::savedPositionText;
using standIn::settingsFileText;

// Where the label stands when the file gives no value.
const float defaultX = 0.015f;
const float defaultY = 0.025f;

// A logged profile call on the settings file: the call's words, then the file's path.
std::string onFile(const std::string &call) { return call + " " + settingsPath; }

class SettingsFile : public testing::Test {
  protected:
    void SetUp() override {
        standIn::resetWindows();
        settings = Settings{};
    }

    void load(const std::string &fileText) {
        folder.write(settingsPath, fileText);
        loadSettings();
    }

    std::string file() const { return folder.read(settingsPath); }

    standIn::TemporaryFolder folder;
};

// The file as every player's saved one holds it: the section, the three keys and the text of
// their values with its decimals, spelled out here and nowhere else in the tests. Players and
// their saved files know them, and a rename loses every saved placement, so a change to any of
// them must fail here; the other tests take the names and the decimals from settings.h.
class SettingsFileFormat : public SettingsFile {};

TEST_F(SettingsFileFormat, ASavedFileIsReadWithTheRelativePathAndNothingWritten) {
    load("[Settings]\nposX=0.5\nposY=0.75\nfontSizeIndex=2\n");

    EXPECT_EQ(settings.posX, 0.5f);
    EXPECT_EQ(settings.posY, 0.75f);
    EXPECT_EQ(settings.fontSizeIndex, 2);
    EXPECT_EQ(standIn::windowsCalls, (Lines{onFile("GetPrivateProfileStringA Settings posX '' 64"),
                                            onFile("GetPrivateProfileStringA Settings posY '' 64"),
                                            onFile("GetPrivateProfileIntA Settings fontSizeIndex 0")}));
    EXPECT_EQ(file(), "[Settings]\nposX=0.5\nposY=0.75\nfontSizeIndex=2\n");
}

TEST_F(SettingsFileFormat, FirstSaveCreatesTheFileWithAllThreeKeysInOrder) {
    settings.fontSizeIndex = 1;
    saveSettings();

    EXPECT_EQ(standIn::windowsCalls, (Lines{onFile("WritePrivateProfileStringA Settings posX 0.015000"),
                                            onFile("WritePrivateProfileStringA Settings posY 0.025000"),
                                            onFile("WritePrivateProfileStringA Settings fontSizeIndex 1")}));
    EXPECT_EQ(file(), "[Settings]\nposX=0.015000\nposY=0.025000\nfontSizeIndex=1\n");
}

TEST_F(SettingsFile, NoFileGivesTheDefaultsAndCreatesNoFile) {
    settings = Settings{1.0f, 2.0f, 2};
    loadSettings();

    EXPECT_EQ(settings.posX, defaultX);
    EXPECT_EQ(settings.posY, defaultY);
    EXPECT_EQ(settings.fontSizeIndex, 0);
    EXPECT_FALSE(folder.exists(settingsPath));
}

struct PositionCase {
    const char *value;
    float posX;
};

std::ostream &operator<<(std::ostream &out, const PositionCase &c) { return out << posXKey << "=" << c.value; }

class PositionText : public SettingsFile, public testing::WithParamInterface<PositionCase> {};

// posY's value shows that the file was read.
TEST_P(PositionText, IsConvertedFromItsLongestNumericPrefix) {
    load(settingsFileText({{posXKey, GetParam().value}, {posYKey, "0.5"}}));
    if (std::isnan(GetParam().posX))
        EXPECT_TRUE(std::isnan(settings.posX));
    else
        EXPECT_EQ(settings.posX, GetParam().posX);
    EXPECT_EQ(std::signbit(settings.posX), std::signbit(GetParam().posX));
    EXPECT_EQ(settings.posY, 0.5f);
}

const float inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, PositionText,
    testing::Values(PositionCase{"0", 0.0f}, PositionCase{"", defaultX}, PositionCase{"0.5abc", 0.5f},
                    PositionCase{"0,5", 0.0f}, PositionCase{"abc", 0.0f}, PositionCase{"-", 0.0f},
                    PositionCase{"1e39", inf}, PositionCase{"-1e39", -inf}, PositionCase{"1e400", inf},
                    PositionCase{"1e-50", 0.0f}, PositionCase{"-inf", -inf},
                    PositionCase{"NaN", std::numeric_limits<float>::quiet_NaN()}, PositionCase{"0x1.8p-1", 0.75f},
                    PositionCase{".25e1", 2.5f}, PositionCase{"0.123456789", 0.123456789f},
                    PositionCase{"0.5000000000000000000000000000000000000000000000000000000000000e5", 0.5f}));

TEST_F(SettingsFile, IndexIsStoredUnchanged) {
    for (const char *text : {"2147483647", "-2147483648", "-1", "7"}) {
        load(settingsFileText({{fontSizeIndexKey, text}}));
        EXPECT_EQ(std::to_string(settings.fontSizeIndex), text);
        saveSettings();
        EXPECT_NE(file().find(std::string(fontSizeIndexKey) + "=" + text + "\n"), std::string::npos)
            << "saved back: " << file();
    }
}

TEST_F(SettingsFile, SaveRewritesEveryKeyAndKeepsOtherLines) {
    load(settingsFileText({{posYKey, "0.5"}, {"mine", "yes"}, {fontSizeIndexKey, "-7"}}));
    settings.posX = 0.0078125f;
    saveSettings();
    EXPECT_EQ(file(), settingsFileText({{posYKey, savedPositionText(0.5f)},
                                        {"mine", "yes"},
                                        {fontSizeIndexKey, "-7"},
                                        {posXKey, savedPositionText(0.0078125f)}}));
}

TEST_F(SettingsFile, FullPrecisionLastsUntilTheNextSaveWhichKeepsTheSavedDecimals) {
    load(settingsFileText({{posXKey, "0.123456789"}, {posYKey, "1e39"}}));
    EXPECT_EQ(settings.posX, 0.123456789f);
    EXPECT_EQ(settings.posY, inf);

    saveSettings();
    const std::string savedX = savedPositionText(0.123456789f);
    EXPECT_EQ(file(), settingsFileText({{posXKey, savedX}, {posYKey, "inf"}, {fontSizeIndexKey, "0"}}));

    loadSettings();
    EXPECT_EQ(settings.posX, std::strtof(savedX.c_str(), nullptr));
    EXPECT_EQ(settings.posY, inf);
}

TEST_F(SettingsFile, FailedWriteIsIgnoredAndTheNextSaveWritesAllKeysAgain) {
    std::filesystem::create_directory(standIn::localPath(settingsPath));
    settings = Settings{0.5f, 0.25f, 2};

    saveSettings();

    // The folder still stands where the file would go: the writes had nowhere to go.
    EXPECT_TRUE(std::filesystem::is_directory(standIn::localPath(settingsPath)));
    EXPECT_EQ(settings.posX, 0.5f);
    EXPECT_EQ(settings.posY, 0.25f);
    EXPECT_EQ(settings.fontSizeIndex, 2);
    std::filesystem::remove(standIn::localPath(settingsPath));
    saveSettings();
    EXPECT_EQ(file(),
              settingsFileText(
                  {{posXKey, savedPositionText(0.5f)}, {posYKey, savedPositionText(0.25f)}, {fontSizeIndexKey, "2"}}));
}

// Each seed of the settings fuzzer, a file ending in .ini, is one that the load reads: at least
// one value comes from it rather than from the defaults, so the fuzzer starts from the parsing,
// not from a file that goes unread. Regression inputs that a fuzzing run keeps, found-<hash>,
// are whatever bytes found a fault, and are not seeds.
TEST_F(SettingsFile, EveryFuzzSeedGivesAValueOtherThanTheDefault) {
    const Settings defaults;
    int seeds = 0;
    for (const auto &seed : std::filesystem::directory_iterator(SETTINGS_FILE_SEEDS)) {
        if (seed.path().extension() != ".ini")
            continue;
        std::ifstream in(seed.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        load(text.str());
        ++seeds;
        bool fromFile = std::memcmp(&settings.posX, &defaults.posX, sizeof(float)) != 0 ||
                        std::memcmp(&settings.posY, &defaults.posY, sizeof(float)) != 0 ||
                        settings.fontSizeIndex != defaults.fontSizeIndex;
        EXPECT_TRUE(fromFile) << seed.path().filename() << " loads as the defaults";
    }
    EXPECT_GT(seeds, 0) << "no seeds in " << SETTINGS_FILE_SEEDS;
}

} // namespace
