// A real message box on the display, found and dismissed from outside the way a user would: it is brought to
// the front and Return is pressed.
#include <Support/TestSupport.h>
#include <UserOutput/UserOutput.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

using namespace tevrak;

namespace
{
    constexpr auto kTimeLimit = std::chrono::seconds(30);
    constexpr int kMessageBoxTextId = 0xFFFF;

    // What the user saw of the box.
    struct sSeenBox
    {
        bool wasFound = false;
        bool wasVisible = false;
        std::wstring text;
        HWND owner = nullptr;
        bool wasDismissedByKey = false;
    };

    void PressReturn()
    {
        INPUT keys[2] = {};
        keys[0].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = VK_RETURN;
        keys[1] = keys[0];
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, keys, sizeof(INPUT));
    }

    // Waits for the box, reads it, and presses Return until it is gone. A box that outlives the time limit is
    // closed by a message, so a failing test ends instead of waiting for a user.
    void WatchForTheBox(sSeenBox& seen)
    {
        const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
        HWND box = nullptr;
        while (box == nullptr && std::chrono::steady_clock::now() < deadline)
        {
            box = FindWindowW(L"#32770", L"Message to User");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (box == nullptr)
        {
            return;
        }
        seen.wasFound = true;
        // The box is made before it is shown.
        while (!IsWindowVisible(box) && IsWindow(box) && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        seen.wasVisible = IsWindowVisible(box) != FALSE;
        seen.owner = GetWindow(box, GW_OWNER);
        wchar_t text[1024] = {};
        GetDlgItemTextW(box, kMessageBoxTextId, text, 1024);
        seen.text = text;

        while (IsWindow(box) && std::chrono::steady_clock::now() < deadline)
        {
            SetForegroundWindow(box);
            PressReturn();
            for (int i = 0; i < 10 && IsWindow(box); ++i)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        seen.wasDismissedByKey = !IsWindow(box);
        if (!seen.wasDismissedByKey)
        {
            PostMessageW(box, WM_CLOSE, 0, 0);
        }
    }

    class MessageBoxTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            UserOutput::SetMessageSink(nullptr, nullptr);
            // A key the last case pressed as its box went away would dismiss this case's box before it is read.
            MSG message;
            while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
            {
            }
        }
        void TearDown() override { UserOutput::SetMessageBoxOwner(nullptr); }

        // Shows the box on this thread while another thread plays the user.
        sSeenBox ShowAndDismiss(const char* format, const char* argument)
        {
            sSeenBox seen;
            std::thread user(WatchForTheBox, std::ref(seen));
            UserOutput::ShowMessage(format, argument);
            user.join();
            return seen;
        }

        test::cScopedWorkingDirectory directory;
    };
}

TEST_F(MessageBoxTest, BoxShowsTheTextAndReturnsWhenDismissed)
{
    // Characters outside ASCII and outside the basic plane reach the box whole.
    const sSeenBox seen = ShowAndDismiss("Caf\xC3\xA9 %s: the round is over", "\xF0\x9F\x98\x80");
    ASSERT_TRUE(seen.wasFound);
    EXPECT_TRUE(seen.wasVisible);
    EXPECT_TRUE(seen.wasDismissedByKey);
    EXPECT_EQ(seen.text, L"Caf\u00E9 \U0001F600: the round is over");
    EXPECT_EQ(seen.owner, nullptr);
}

TEST_F(MessageBoxTest, BoxIsOwnedByTheOwnerWindow)
{
    const HWND owner = CreateWindowExW(0, L"STATIC", L"Owner of the box", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                       320, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    UserOutput::SetMessageBoxOwner(reinterpret_cast<Platform::sWindow*>(owner));
    const sSeenBox seen = ShowAndDismiss("%s", "Initialization failed! (Check the log file for details.)");
    DestroyWindow(owner);
    ASSERT_TRUE(seen.wasFound);
    EXPECT_TRUE(seen.wasDismissedByKey);
    EXPECT_EQ(seen.owner, owner);
    EXPECT_EQ(seen.text, L"Initialization failed! (Check the log file for details.)");
}
