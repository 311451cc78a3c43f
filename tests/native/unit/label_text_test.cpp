// The label's "%.1f m" text: exact rounding with ties to even, '.' always, and the widest
// float fitting its 64 bytes. Checked against glibc's printf, which is exact in the "C" locale.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "overlay/distance_label.h"

namespace {

// Filling the buffer with 'x' first makes any byte the formatter leaves unwritten show up in the
// returned text.
std::string labelFor(float distance) {
    char label[64];
    std::memset(label, 'x', sizeof label);
    formatLabelText(label, sizeof label, distance);
    return label;
}

std::string printfLabelFor(float distance) {
    char expected[64];
    // Widening to double is exact, so printf rounds the float's exact stored value, the same value
    // the label must round.
    std::snprintf(expected, sizeof expected, "%.1f m", static_cast<double>(distance));
    return expected;
}

struct LabelCase {
    float distance;
    const char *text;
};

std::ostream &operator<<(std::ostream &out, const LabelCase &c) { return out << c.text; }

class LabelText : public testing::TestWithParam<LabelCase> {};

TEST_P(LabelText, IsRoundedFromTheExactFloat) { EXPECT_EQ(labelFor(GetParam().distance), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    HandPicked, LabelText,
    testing::Values(LabelCase{7.46f, "7.5 m"}, LabelCase{0.04f, "0.0 m"}, LabelCase{7.45f, "7.4 m"},
                    LabelCase{2.25f, "2.2 m"}, LabelCase{2.75f, "2.8 m"}, LabelCase{0.25f, "0.2 m"},
                    LabelCase{0.75f, "0.8 m"}, LabelCase{87.5f, "87.5 m"}, LabelCase{-0.0f, "-0.0 m"},
                    LabelCase{-3.25f, "-3.2 m"}, LabelCase{std::numeric_limits<float>::infinity(), "inf m"},
                    LabelCase{-std::numeric_limits<float>::infinity(), "-inf m"},
                    LabelCase{std::numeric_limits<float>::max(), "340282346638528859811704183484516925440.0 m"},
                    LabelCase{-std::numeric_limits<float>::max(), "-340282346638528859811704183484516925440.0 m"},
                    LabelCase{std::numeric_limits<float>::denorm_min(), "0.0 m"}));

// Buffers too small for "0.0 m", each allocated at exactly its size so that the sanitizers see any
// byte written past it: the label is whole or empty, and a size of 0 gets nothing at all.
struct SmallBuffer {
    std::size_t size;
    const char *text;
};

std::ostream &operator<<(std::ostream &out, const SmallBuffer &c) { return out << c.size << " bytes"; }

class LabelInASmallBuffer : public testing::TestWithParam<SmallBuffer> {};

TEST_P(LabelInASmallBuffer, IsWholeOrEmptyAndStaysInside) {
    const std::size_t size = GetParam().size;
    // A heap block of exactly size bytes means any write past the end lands outside the
    // allocation, where the sanitizers report it.
    std::unique_ptr<char[]> label(new char[size]);
    std::memset(label.get(), 'x', size);

    formatLabelText(label.get(), size, 0.04f);

    // A 0-byte buffer holds nothing that can be read, so only the sanitizers check that case.
    if (size > 0) {
        // Looking for the terminator first keeps EXPECT_STREQ from reading past the buffer.
        ASSERT_NE(std::memchr(label.get(), '\0', size), nullptr) << "no terminator";
        EXPECT_STREQ(label.get(), GetParam().text);
    }
}

// The literal's size counts its terminator, 6 bytes; wholeLabel - 1 leaves no room for it, so the
// text must be empty.
const std::size_t wholeLabel = sizeof "0.0 m";

INSTANTIATE_TEST_SUITE_P(Sizes, LabelInASmallBuffer,
                         testing::Values(SmallBuffer{0, ""}, SmallBuffer{1, ""}, SmallBuffer{2, ""}, SmallBuffer{3, ""},
                                         SmallBuffer{wholeLabel - 1, ""}, SmallBuffer{wholeLabel, "0.0 m"}));

TEST(LabelTextSample, MatchesPrintfNearTiesAndSmallDistances) {
    int mismatches = 0;
    // Distances run up to 2000 m; when centimetres is a multiple of 10 the value sits near a
    // rounding tie, e.g. 0.15. The loop stops after 10 mismatches to keep the output short.
    for (int centimetres = 0; centimetres < 200000 && mismatches < 10; ++centimetres) {
        float exact = static_cast<float>(centimetres) / 100.0f + 0.05f;
        // These are the float below, the float itself and the float above, so both sides of each
        // tie are checked.
        for (float distance : {std::nextafter(exact, 0.0f), exact, std::nextafter(exact, 1e9f)}) {
            if (labelFor(distance) != printfLabelFor(distance)) {
                ADD_FAILURE() << distance << ": " << labelFor(distance) << " vs " << printfLabelFor(distance);
                ++mismatches;
            }
        }
    }
}

TEST(LabelTextSample, WritesNanAsPrintfDoes) {
    // The sign of a NaN must be written as printf writes it.
    EXPECT_EQ(labelFor(std::numeric_limits<float>::quiet_NaN()),
              printfLabelFor(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(labelFor(-std::numeric_limits<float>::quiet_NaN()),
              printfLabelFor(-std::numeric_limits<float>::quiet_NaN()));
}

} // namespace
