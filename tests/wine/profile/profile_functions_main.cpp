// Runs the profile checks on Wine's own profile functions, the real ones the plugin calls, in
// the current folder: every check, those the Linux stand-in leaves out included.

#include <cstdio>
#include <string>

#include "profile_functions.h"

int main() {
    int failures = 0;
    for (std::size_t i = 0; i < profileCheckCount; ++i) {
        std::string problems = profileChecks[i].run();
        std::printf("%s %s%s%s\n", problems.empty() ? "ok  " : "FAIL", profileChecks[i].name,
                    problems.empty() ? "" : ": ", problems.c_str());
        failures += problems.empty() ? 0 : 1;
    }
    std::printf("the profile functions passed %zu of %zu checks\n", profileCheckCount - failures, profileCheckCount);
    return failures == 0 ? 0 : 1;
}
