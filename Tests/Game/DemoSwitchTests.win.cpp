// The demo switch as the game reads it from its process environment.

#include <Game/DemoSwitch.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>

TEST(DemoSwitchTest, OnlyAValueBeginningWithTheDigitOneSwitchesTheDemoOn)
{
    const std::string longValue(5000, '1');
    // A null value makes SetEnvironmentVariableA delete the variable, and as the last entry it
    // leaves the process without one.
    const std::pair<const char*, bool> switches[] = {{"1", true}, {"10", true}, {"1abc", true},
        {longValue.c_str(), true}, {"0", false}, {"", false}, {"yes", false}, {" 1", false},
        {nullptr, false}};
    for (const auto& [value, isOn] : switches)
    {
        ASSERT_TRUE(SetEnvironmentVariableA("VANTREL_AUTOPLAY", value));
        // A std::string can't be built from null, and eight characters keep the 5000 digits out of
        // a failure message.
        EXPECT_EQ(tevrak::ReadDemoSwitch(), isOn) << (value != nullptr ? std::string(value).substr(0, 8) : "(not set)");
    }
}
