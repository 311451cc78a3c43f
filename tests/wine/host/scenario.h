// The scenario language: a scenario is read whole and each line checked against the table of
// commands before any of it runs. A row of the table is one command: its name, the forms its
// line may take, each with what it does, and the usage an error quotes.
#pragma once

#include <string>
#include <vector>

#include "numbers.h"

using Words = std::vector<std::string>;

class Play;

// What a line may hold, as words: literal words, NUMBER (a decimal number), COUNT (a whole
// number), KEY (a key name), SETTING (a key of the plugin's settings file), WORD (any word, or a
// "quoted text"); "KEY..." takes any number of keys, none included.
struct Form {
    const char *words;
    bool (*run)(Play &play, const Words &words);
    bool isCheck = false; // an expectation, counted among those met
};

struct Command {
    const char *name;
    const char *usage;
    std::vector<Form> forms;
};

struct Step {
    int line;
    Words words;
    const Form *form;
};

extern const std::vector<Command> commands;

// Reads and checks a scenario. On its first bad line, prints an error naming the file and the
// line and returns false.
bool readScenario(const char *path, std::vector<Step> &steps);

int countOf(const std::string &word);
int keyCode(const std::string &word);
