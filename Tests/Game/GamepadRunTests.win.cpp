// The game program under Wine with no XInput DLL to be had (Wine's own are turned off for a copy of it): the
// log says that gamepads are off, and the game starts and plays with the keyboard.

#include "GameChild.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

using namespace tevrak::test;
using namespace tevrak::test::game;

namespace
{
    // Wine's load order for one program, by its file name: an empty order turns a DLL off. (Wine 8 ignores a
    // WINEDLLOVERRIDES given in the environment of a child process.)
    constexpr wchar_t kProgramName[] = L"vantrel-without-xinput.exe";
    constexpr wchar_t kOverridesKey[] = L"Software\\Wine\\AppDefaults\\vantrel-without-xinput.exe\\DllOverrides";

    class cXInputTurnedOff
    {
    public:
        cXInputTurnedOff()
        {
            HKEY key = nullptr;
            if (RegCreateKeyExW(HKEY_CURRENT_USER, kOverridesKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
                ERROR_SUCCESS)
            {
                return;
            }
            isSet = true;
            for (const wchar_t* dll : {L"xinput1_4", L"xinput1_3", L"xinput9_1_0"})
            {
                isSet = isSet && RegSetValueExW(key, dll, 0, REG_SZ, reinterpret_cast<const BYTE*>(L""),
                                                sizeof(wchar_t)) == ERROR_SUCCESS;
            }
            RegCloseKey(key);
        }
        ~cXInputTurnedOff()
        {
            RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\vantrel-without-xinput.exe");
        }

        bool isSet = false;
    };
}

using cGamepadRunTest = cDesktopTest;

TEST_F(cGamepadRunTest, WithoutXInputTheGameSaysGamepadsAreOffAndPlaysWithTheKeyboard)
{
    AddData(TEVRAK_DATA_DIR);
    std::filesystem::copy_file(HostPath(VANTREL_GAME_PATH), kProgramName);
    const cXInputTurnedOff xinputTurnedOff;
    ASSERT_TRUE(xinputTurnedOff.isSet);
    cChildProcess game({"vantrel-without-xinput.exe"}, GetGameEnvironment());
    const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
    ASSERT_TRUE(window);
    EXPECT_EQ(PlayWithTheKeyboard(desktop, game, window), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(LogLines(),
                                {"Vantrel was initialized",
                                 "No XInput DLL was found (xinput1_4.dll, xinput1_3.dll, xinput9_1_0.dll), so gamepads "
                                 "are off",
                                 "Switched to key layout B", "Vantrel was cleaned up"}))
        << Describe();
}
