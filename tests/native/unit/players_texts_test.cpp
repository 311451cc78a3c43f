// What players read, held to the plugin: every sentence of README.md and of the install guide
// (INSTALL.txt as the package writes it) that states a key, a step, the hold's rest, the sizes,
// or the settings file's name, section and keys must say what the plugin's constants and its
// behaviour make it say. Each sentence is found by its shape, whatever its values; a sentence
// whose values differ fails at its file and line, and a text that does not state a fact fails
// at its first line.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/hotkeys.h"
#include "overlay/font_scales.h"
#include "settings/settings.h"
#include "settings_file_text.h"
#include "temporary_folder.h"
#include "windows_stand_in.h"

namespace {

// ---- The facts as the plugin makes them

// A key as players name it, from its Windows virtual-key code (WinUser.h); empty for a key the
// players' texts have no name for.
std::string keyName(int key) {
    const int f1 = 0x70, f24 = 0x87;
    if (key >= f1 && key <= f24)
        return "F" + std::to_string(key - f1 + 1);
    static const std::map<int, std::string> names = {{0xA0, "Left Shift"}, {0xA1, "Right Shift"}, {0xA2, "Left Ctrl"},
                                                     {0xA3, "Right Ctrl"}, {0xA4, "Left Alt"},    {0xA5, "Right Alt"}};
    auto name = names.find(key);
    return name == names.end() ? "" : name->second;
}

// The four moving keys as players name them together.
std::string arrowsName() {
    const int left = 0x25, up = 0x26, right = 0x27, down = 0x28;
    bool arrows = leftKey == left && upKey == up && rightKey == right && downKey == down;
    return arrows ? "arrow keys" : "";
}

// A number with the given decimals.
std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A number as the texts write a step or a time: at most the given decimals, without trailing zeros.
std::string shortest(double value, int decimals) {
    std::string shown = fixed(value, decimals);
    shown.erase(shown.find_last_not_of('0') + 1);
    if (shown.back() == '.')
        shown.pop_back();
    return shown;
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string> &items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

std::string countWord(int count) {
    static const char *words[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    return count >= 0 && count < 10 ? words[count] : std::to_string(count);
}

// What the placement keys do, measured on the plugin through the stand-in keyboard and clock:
// a step, a fine step, and the longest time a held arrow rests after its first step.
struct Movement {
    float step;
    float fineStep;
    std::uint32_t restMs;
};

// A frame with Left Ctrl alone, which ends any arrow's hold.
void releaseArrows() {
    standIn::setKeysDown({controlKey});
    handleHotkeys();
}

// How far one frame with the keys down moves the label right from its default place.
float tapRight(std::initializer_list<int> keys, std::uint32_t tick) {
    standIn::tickCount = tick - 1;
    releaseArrows();
    settings = Settings{};
    standIn::setKeysDown(keys);
    standIn::tickCount = tick;
    handleHotkeys();
    return settings.posX - Settings{}.posX;
}

Movement measureMovement() {
    standIn::TemporaryFolder folder;
    standIn::resetWindows();
    const std::uint32_t press = 1000, longest = 10000;
    Movement movement{};
    movement.fineStep = tapRight({controlKey, fineStepKey, rightKey}, press);
    movement.step = tapRight({controlKey, rightKey}, press);
    float afterFirstStep = settings.posX;
    for (std::uint32_t held = 1; held < longest && settings.posX == afterFirstStep; ++held) {
        standIn::tickCount = press + held;
        handleHotkeys();
        movement.restMs = held - 1;
    }
    releaseArrows();
    standIn::resetWindows();
    settings = Settings{};
    return movement;
}

// ---- The texts

struct Text {
    std::string path;
    std::string body;
};

// A text as players read it: Markdown's code spans lose their backticks.
Text readText(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream body;
    body << file.rdbuf();
    Text text{path, body.str()};
    text.body.erase(std::remove(text.body.begin(), text.body.end(), '`'), text.body.end());
    return text;
}

// Whitespace runs as one space, none at either end: a sentence wrapped anywhere reads the same.
std::string oneLine(const std::string &words) {
    std::string line = std::regex_replace(words, std::regex("\\s+"), " ");
    line.erase(0, line.find_first_not_of(' '));
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// A fact: the shape of the sentence that states it, where each space stands for any whitespace,
// and what is wrong with one such sentence (empty when it is right).
struct Fact {
    std::string what;
    std::string shape;
    std::function<std::string(const std::string &)> wrong;
};

std::function<std::string(const std::string &)> reads(const std::string &expected) {
    return [expected](const std::string &found) {
        return found == expected ? "" : "the plugin makes it \"" + expected + "\"";
    };
}

std::string escaped(const std::string &literal) {
    return std::regex_replace(literal, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

// What is wrong with "next size: a, b, c, then a again": a name for each size, then the first.
std::string wrongCycle(const std::string &found) {
    const std::regex word("\\w+");
    std::vector<std::string> words;
    for (std::sregex_iterator i(found.begin(), found.end(), word), end; i != end; ++i)
        words.push_back(i->str());
    // "next", "size", the sizes' names, "then", the name it comes back to, "again".
    std::vector<std::string> sizes(words.begin() + 2, words.end() - 3);
    if (static_cast<std::int32_t>(sizes.size()) == fontSizeCount && words[words.size() - 2] == sizes.front())
        return "";
    return "the size key cycles through " + countWord(fontSizeCount) + " sizes, then back to the first";
}

// The chords the texts name, each key by its name, joined by " + " or " with the ".
const std::string keyShape = "(?:(?:Left|Right) (?:Ctrl|Shift|Alt)|F\\d+|arrow keys)";

// The keys: every chord the texts name is one of the plugin's, each is named, and so are the
// modifiers' side, the steps and the hold's rest.
std::vector<Fact> keyFacts() {
    const Movement movement = measureMovement();
    const std::string ctrl = keyName(controlKey), shift = keyName(fineStepKey), arrows = arrowsName();
    const std::vector<std::string> chords = {ctrl + " + " + arrows, ctrl + " + " + shift + " + " + arrows,
                                             ctrl + " + " + keyName(sizeKey), ctrl + " with the " + arrows};
    std::vector<Fact> facts = {
        {"the placement keys' chords", keyShape + "(?: \\+ " + keyShape + "| with the " + keyShape + ")+",
         [chords](const std::string &found) {
             bool known = std::find(chords.begin(), chords.end(), found) != chords.end();
             return known ? "" : "the plugin's chords are " + chords[0] + ", " + chords[1] + " and " + chords[2];
         }}};
    for (const std::string &chord : chords)
        facts.push_back({"the chord " + chord, escaped(chord), reads(chord)});

    // "Left Ctrl" and "Left Shift" make "left-hand Ctrl and Shift".
    std::string side = ctrl.substr(0, ctrl.find(' '));
    side[0] = static_cast<char>(std::tolower(side[0]));
    facts.push_back({"which side's modifiers count", "\\w+-hand \\w+ and \\w+ count",
                     reads(side + "-hand " + ctrl.substr(ctrl.find(' ') + 1) + " and " +
                           shift.substr(shift.find(' ') + 1) + " count")});
    facts.push_back({"the steps", "A step is [\\d.]+% of the screen \\([\\d.]+% with \\w+ \\w+\\)",
                     reads("A step is " + shortest(movement.step * 100.0, 4) + "% of the screen (" +
                           shortest(movement.fineStep * 100.0, 4) + "% with " + shift + ")")});
    facts.push_back(
        {"the hold's rest", "waits [\\d.]+ s", reads("waits " + shortest(movement.restMs / 1000.0, 3) + " s")});
    return facts;
}

// The sizes: their count, indices and scales, the index range, and the size key's cycle.
std::vector<Fact> sizeFacts() {
    std::vector<std::string> indices, scales;
    for (std::int32_t i = 0; i < fontSizeCount; ++i) {
        indices.push_back(std::to_string(i));
        scales.push_back(fixed(static_cast<double>(fontScales[i]), 2));
    }
    return {{"the sizes",
             "comes in \\w+ sizes, index \\d+(?:,? (?:and )?\\d+)* \\(scale [\\d.]+(?:,? (?:and )?[\\d.]+)*\\)",
             reads("comes in " + countWord(fontSizeCount) + " sizes, index " + listed(indices) + " (scale " +
                   listed(scales) + ")")},
            {"the index range", "outside \\d+ to \\d+", reads("outside 0 to " + indices.back())},
            {"the size key's cycle", "next size: (?:\\w+, )*\\w+, then \\w+ again", wrongCycle}};
}

// The settings file: its name, its text with the defaults, and its keys as the texts explain them.
std::vector<Fact> settingsFacts() {
    const std::string path = settingsPath;
    const Settings defaults;
    const std::string text = standIn::settingsFileText({{posXKey, standIn::savedPositionText(defaults.posX)},
                                                        {posYKey, standIn::savedPositionText(defaults.posY)},
                                                        {fontSizeIndexKey, std::to_string(defaults.fontSizeIndex)}});
    return {{"the settings file's name", "[\\w-]+\\.ini", reads(path.substr(path.rfind('\\') + 1))},
            {"the settings file's default text", "\\[\\w+\\](?:\\n\\s*\\w+=[^\\n]*)+", reads(oneLine(text))},
            {"the position's keys", "\\w+ and \\w+ are fractions of the screen's width and height",
             reads(std::string(posXKey) + " and " + posYKey + " are fractions of the screen's width and height")},
            {"the size's key", "\\w+ is the text size", reads(std::string(fontSizeIndexKey) + " is the text size")}};
}

std::vector<Fact> facts() {
    std::vector<Fact> all = keyFacts();
    for (const std::vector<Fact> &more : {sizeFacts(), settingsFacts()})
        all.insert(all.end(), more.begin(), more.end());
    return all;
}

// ---- The check

int lineAt(const std::string &body, std::size_t offset) {
    return 1 + static_cast<int>(std::count(body.begin(), body.begin() + static_cast<long>(offset), '\n'));
}

// A players' text, and where to mend it.
struct PlayersText {
    const char *name;
    const char *path;
    const char *mend;
};

std::ostream &operator<<(std::ostream &out, const PlayersText &text) { return out << text.path; }

class PlayersTexts : public testing::TestWithParam<PlayersText> {};

TEST_P(PlayersTexts, SayWhatThePluginDoes) {
    const Text text = readText(GetParam().path);
    ASSERT_FALSE(text.body.empty()) << text.path << " cannot be read";
    for (const Fact &fact : facts()) {
        const std::regex shape(std::regex_replace(fact.shape, std::regex(" "), "\\s+"));
        int found = 0;
        for (std::sregex_iterator i(text.body.begin(), text.body.end(), shape), end; i != end; ++i, ++found) {
            const std::string sentence = oneLine(i->str());
            const std::string wrong = fact.wrong(sentence);
            std::size_t start = static_cast<std::size_t>(i->position()) + i->str().find_first_not_of(" \n");
            if (!wrong.empty())
                ADD_FAILURE_AT(text.path.c_str(), lineAt(text.body, start))
                    << "states " << fact.what << " as \"" << sentence << "\", but " << wrong << GetParam().mend;
        }
        if (found == 0)
            ADD_FAILURE_AT(text.path.c_str(), 1)
                << "does not state " << fact.what << " (" << fact.shape << ")" << GetParam().mend;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ReadmeAndInstallGuide, PlayersTexts,
    testing::Values(PlayersText{"Readme", README_FILE, ""},
                    PlayersText{"InstallGuide", INSTALL_GUIDE_FILE,
                                "; the install guide is written from README.md and packaging/INSTALL.txt.in"}),
    [](const testing::TestParamInfo<PlayersText> &info) { return std::string(info.param.name); });

} // namespace
