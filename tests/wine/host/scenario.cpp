// Reading a scenario: lines split into words, comments dropped, each line matched to a form of
// its command, or an error that says what the line should have been.

#include "scenario.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <windows.h>

#include "controls/hotkeys.h"
#include "settings/settings.h"

namespace {

// Thrown from the helpers below and caught only in readScenario, which adds the file name and line
// number.
struct ScenarioError {
    std::string message;
};

struct KeyName {
    const char *name;
    int code;
};

// A scenario names each key by what it does, so that moving a key to another one changes no
// scenario; the codes are the plugin's own.
const KeyName keyNames[] = {{"modifier", controlKey}, {"fine", fineStepKey}, {"left", leftKey},
                            {"right", rightKey},      {"up", upKey},         {"down", downKey},
                            {"size", sizeKey}};

// Spaces, tabs and '\r' separate words. A quoted text becomes one word without its quotes, and it
// may hold spaces or be empty. For example, label "12 m" gives the words label and 12 m.
Words splitWords(const std::string &line) {
    Words words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos)
                throw ScenarioError{"a quoted text has no closing quote"};
            words.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            std::size_t end = line.find_first_of(" \t\r", i);
            end = end == std::string::npos ? line.size() : end;
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

bool isNumber(const std::string &word) {
    float ignored;
    return readNumber(word, ignored);
}

bool isCount(const std::string &word) {
    // Digits only, at most eight of them, so the largest count, 99999999, fits in an int for atoi.
    return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos && word.size() < 9;
}

bool wordFits(const std::string &pattern, const std::string &word) {
    if (pattern == "NUMBER")
        return isNumber(word);
    if (pattern == "COUNT")
        return isCount(word);
    if (pattern == "KEY")
        return keyCode(word) != 0;
    if (pattern == "SETTING")
        return word == posXKey || word == posYKey || word == fontSizeIndexKey;
    // Any other pattern word must match the line's word literally, so command names and words such
    // as "at" are checked here.
    return pattern == "WORD" || pattern == word;
}

// Whether the words take the form; a last pattern word ending in "..." takes any number of words.
bool fits(const Form &form, const Words &words) {
    // For example, with "hold KEY...", the pattern "KEY" is kept and repeats: "hold" alone fits,
    // and in "hold left up" each extra word is checked against KEY.
    Words patterns = splitWords(form.words);
    bool repeats = patterns.back().size() > 3 && patterns.back().compare(patterns.back().size() - 3, 3, "...") == 0;
    if (repeats)
        patterns.back().resize(patterns.back().size() - 3);
    if (repeats ? words.size() < patterns.size() - 1 : words.size() != patterns.size())
        return false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Words past the last pattern reuse it; this only happens when it repeats, since otherwise
        // the sizes matched above.
        if (!wordFits(patterns[i < patterns.size() ? i : patterns.size() - 1], words[i]))
            return false;
    }
    return true;
}

std::string commandList() {
    std::string list;
    for (std::size_t i = 0; i < commands.size(); ++i)
        list += (i == 0 ? "" : i + 1 == commands.size() ? " or " : ", ") + std::string(commands[i].name);
    return list;
}

// The first command with the line's name decides the outcome. Its forms are tried in order and the
// first that fits wins. If none fits, its usage is thrown and no later command is tried.
const Form &formOf(const Words &words) {
    for (const Command &command : commands) {
        if (words[0] != command.name)
            continue;
        for (const Form &form : command.forms) {
            if (fits(form, words))
                return form;
        }
        throw ScenarioError{std::string("expected ") + command.usage};
    }
    throw ScenarioError{"expected a command: " + commandList()};
}

} // namespace

bool readScenario(const char *path, std::vector<Step> &steps) {
    std::ifstream file(path);
    if (!file) {
        std::printf("error: cannot read the scenario %s\n", path);
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        try {
            // A '#' starts a comment anywhere on the line, even inside quotes, because the cut
            // happens before splitting. Blank lines are still counted, so errors name the file's
            // own line numbers.
            Words words = splitWords(line.substr(0, line.find('#')));
            if (!words.empty())
                steps.push_back(Step{number, words, &formOf(words)});
        } catch (const ScenarioError &error) {
            std::printf("error: %s:%d: %s; the line is: %s\n", path, number, error.message.c_str(), line.c_str());
            return false;
        }
    }
    return true;
}

// Only called on words that isCount accepted, so atoi sees digits alone.
int countOf(const std::string &word) { return std::atoi(word.c_str()); }

int keyCode(const std::string &word) {
    for (const KeyName &key : keyNames) {
        if (word == key.name)
            return key.code;
    }
    // 0 marks an unknown name; wordFits relies on this to reject the word.
    return 0;
}
