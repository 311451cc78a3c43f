// The profile stand-in does what the plugin relies on in the Windows profile functions: the
// checks that Wine's own functions pass too (tests/wine), each in a fresh folder.

#include <gtest/gtest.h>

#include "profile_functions.h"
#include "temporary_folder.h"

namespace {

class ProfileStandIn : public testing::TestWithParam<const ProfileCheck *> {};

TEST_P(ProfileStandIn, DoesWhatThePluginReliesOn) {
    standIn::TemporaryFolder folder;
    EXPECT_EQ(GetParam()->run(), "");
}

std::vector<const ProfileCheck *> standInChecks() {
    std::vector<const ProfileCheck *> checks;
    for (std::size_t i = 0; i < profileCheckCount; ++i) {
        if (!profileChecks[i].realFunctionsOnly)
            checks.push_back(&profileChecks[i]);
    }
    return checks;
}

INSTANTIATE_TEST_SUITE_P(Checks, ProfileStandIn, testing::ValuesIn(standInChecks()),
                         [](const testing::TestParamInfo<const ProfileCheck *> &info) { return info.param->name; });

} // namespace
