// Reading and writing numbers with std::from_chars and std::to_chars, which no locale touches.

#include "numbers.h"

#include <charconv>

// The word must be used up entirely: "1.5x" stops short of the end and fails. Because from_chars
// ignores the locale, "1,5" fails too.
bool readNumber(const std::string &word, float &value) {
    std::from_chars_result result = std::from_chars(word.data(), word.data() + word.size(), value);
    return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

// If the word is not a number, from_chars leaves value alone, so the result is 0.
float numberOf(const std::string &word) {
    float value = 0;
    readNumber(word, value);
    return value;
}

// Rounds to the given decimals, for example fixed(0.5, 3) gives "0.500".
std::string fixed(double value, int decimals) {
    char text[400];
    std::to_chars_result result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}
