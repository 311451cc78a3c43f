// The sanitizer preset's tests run instrumented. Its test preset sets ASAN_OPTIONS; a build made
// without AddressSanitizer would pass every one of them without looking at a single byte.

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

TEST(SanitizerPreset, RunsTestsBuiltWithAddressSanitizer) {
    if (!std::getenv("ASAN_OPTIONS"))
        return;
#ifndef __SANITIZE_ADDRESS__
    ADD_FAILURE() << "ASAN_OPTIONS is set, but the tests were built without AddressSanitizer";
#endif
}

} // namespace
