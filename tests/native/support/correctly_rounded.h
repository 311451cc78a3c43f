// The double nearest to a text's numeric prefix, ties to even, as C asks of strtod, worked out
// without the plugin's reader or strtod: glibc's strtold reads the text into 64 significant
// bits rounded toward zero, marked odd when that dropped anything, and one conversion rounds it.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace correctlyRounded {

// strtold in the given rounding mode; the value is read back after round-to-nearest is restored.
inline long double readRounded(const char *text, int mode) {
    std::fesetround(mode);
    volatile long double value = std::strtold(text, nullptr);
    std::fesetround(FE_TONEAREST);
    return value;
}

inline bool hasOddSignificand(long double value) {
    if (!std::isfinite(value) || value == 0)
        return false;
    int exponent;
    long double fraction = std::frexp(std::fabs(value), &exponent);
    return (static_cast<std::uint64_t>(std::ldexp(fraction, 64)) & 1) != 0;
}

// Rounding to odd at 64 bits, then to nearest at 53 bits or fewer (subnormals), rounds once.
inline double textToDouble(const char *text) {
    long double towardZero = readRounded(text, FE_TOWARDZERO);
    long double awayFromZero = readRounded(text, std::signbit(towardZero) ? FE_DOWNWARD : FE_UPWARD);
    long double odd = hasOddSignificand(towardZero) ? towardZero : awayFromZero;
    return static_cast<double>(towardZero == awayFromZero ? towardZero : odd);
}

} // namespace correctlyRounded
