// Numbers as scenarios write them and as the host prints them: with '.', whatever locale a
// scenario sets for the C runtime.
#pragma once

#include <string>

// Whether the whole word is a decimal number, and its value.
bool readNumber(const std::string &word, float &value);

// A word's number; words were checked when the scenario was read.
float numberOf(const std::string &word);

// A number with the given decimals.
std::string fixed(double value, int decimals);
