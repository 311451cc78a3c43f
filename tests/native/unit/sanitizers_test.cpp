// The sanitizer preset's tests run instrumented. Its test preset sets WAYPOINT_SANITIZED_TESTS; a
// build made without AddressSanitizer would pass every one of them without looking at a byte.

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// GCC says so with __SANITIZE_ADDRESS__, clang with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
const bool builtWithAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const bool builtWithAddressSanitizer = true;
#else
const bool builtWithAddressSanitizer = false;
#endif
#else
const bool builtWithAddressSanitizer = false;
#endif

TEST(SanitizerPreset, RunsTestsBuiltWithAddressSanitizer) {
    if (std::getenv("WAYPOINT_SANITIZED_TESTS")) {
        EXPECT_TRUE(builtWithAddressSanitizer) << "the sanitizer preset's tests were built without AddressSanitizer";
    }
}

} // namespace
