/*
 * Checks the Windows key table and the reading of a key state value without sending any input. The
 * table is compared with a second one, worked out here from each key's name, so a wrong entry
 * shows up as a disagreement between the two. The state test passes plain 16-bit values, so it
 * doesn't depend on what is held on the keyboard.
 */
#include <Input/KeyNames.h>
#include <Input/KeySnapshot.win.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <set>
#include <string_view>

using namespace tevrak;
using Input::eKey;

namespace
{
    // The virtual key that Windows names the key by, worked out from the key's own name.
    int ExpectedVirtualKey(const std::string_view name)
    {
        // For letters and digits Windows uses the character's own code as the virtual key, so "Q"
        // gives 'Q', which is 0x51.
        if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        {
            return name[0];
        }
        // The sixth character is the digit itself: "Digit7" gives '7', which is 0x37.
        if (name.size() == 6 && name.substr(0, 5) == "Digit")
        {
            return name[5];
        }
        struct sNamedKey
        {
            std::string_view name;
            int virtualKey;
        };
        constexpr sNamedKey kNamedKeys[] = {
            {"Space", VK_SPACE}, {"Escape", VK_ESCAPE}, {"Enter", VK_RETURN}, {"Tab", VK_TAB},
            {"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Up", VK_UP}, {"Down", VK_DOWN},
            {"MouseLeft", VK_LBUTTON}, {"MouseRight", VK_RBUTTON}, {"MouseMiddle", VK_MBUTTON},
            {"Control", VK_CONTROL}, {"Shift", VK_SHIFT}, {"Alt", VK_MENU}, {"Period", VK_OEM_PERIOD},
            {"F1", VK_F1}, {"Backspace", VK_BACK}, {"Comma", VK_OEM_COMMA}, {"PageUp", VK_PRIOR},
            {"PageDown", VK_NEXT}, {"Home", VK_HOME}, {"LeftBracket", VK_OEM_4}, {"RightBracket", VK_OEM_6},
            {"F5", VK_F5}, {"F6", VK_F6}, {"F7", VK_F7}, {"F9", VK_F9},
        };
        for (const auto& namedKey : kNamedKeys)
        {
            if (namedKey.name == name)
            {
                return namedKey.virtualKey;
            }
        }
        // Not a virtual key. A key whose name has no row above ends the test with that name in the
        // trace.
        return -1;
    }
}

TEST(VirtualKeys, EveryKeyIsQueriedByTheVirtualKeyOfItsName)
{
    std::set<int> virtualKeys;
    for (unsigned code = 0; code < Input::kKeyCount; ++code)
    {
        const auto key = static_cast<eKey>(code);
        const char* const name = Input::GetKeyName(key);
        SCOPED_TRACE(name);
        const int expected = ExpectedVirtualKey(name);
        ASSERT_NE(expected, -1) << "no virtual key known for this name";
        EXPECT_EQ(Input::GetVirtualKeyCode(key), expected);
        virtualKeys.insert(Input::GetVirtualKeyCode(key));
    }
    // A set keeps equal values once, so its size matches the key count only when no two keys share
    // a virtual key.
    EXPECT_EQ(virtualKeys.size(), Input::kKeyCount);
}

TEST(VirtualKeys, OnlyTheBitOfAPressSinceTheLastQueryDoesNotMakeAKeyDown)
{
    struct sCase
    {
        uint16_t state;
        bool isDown;
    };
    // The lowest bit alone, 0x0001, leaves the key up, and it changes nothing in 0x8001. 0x0002
    // counts as down, so it is not just the top bit that decides.
    const sCase cases[] = {{0x0000, false}, {0x0001, false}, {0x8000, true}, {0x8001, true}, {0x0002, true}};
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(Input::IsAsyncKeyStateDown(testCase.state), testCase.isDown) << std::hex << testCase.state;
    }
}
