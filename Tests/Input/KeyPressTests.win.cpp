// Real input under Windows: keys and buttons sent with SendInput to a window of the test's own reach the key
// bindings through the system's key states and the presses its messages report.
#include "InputTestSupport.h"

#include <Input/KeySnapshot.win.h>
#include <Input/cKeyBindings.h>
#include <Input/iKeyStateSource.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <chrono>
#include <thread>
#include <vector>

using namespace tevrak;
using Input::eEvent;
using Input::eKey;

namespace
{
    constexpr auto kGenerousWait = std::chrono::seconds(10);

    // A plain window in the foreground, so that input sent now is the desktop's real input.
    class cForegroundWindow
    {
    public:
        cForegroundWindow()
        {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = &WindowProc;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = kClassName;
            RegisterClassW(&windowClass);
            m_window = CreateWindowExW(0, kClassName, L"Key press test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                       320, 240, nullptr, nullptr, windowClass.hInstance, nullptr);
            SetForegroundWindow(m_window);
            SetFocus(m_window);
            // Clicks go to the window under the pointer.
            SetCursorPos(160, 120);
            PumpMessages();
        }
        ~cForegroundWindow()
        {
            DestroyWindow(m_window);
            UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
        }
        cForegroundWindow(const cForegroundWindow&) = delete;
        cForegroundWindow& operator=(const cForegroundWindow&) = delete;

        HWND Handle() const { return m_window; }

        static void PumpMessages()
        {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }

    private:
        // As the game's window procedure does, the presses are counted before the default handling.
        static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        {
            Input::CountKeyMessage(message, wParam, lParam);
            return DefWindowProcW(window, message, wParam, lParam);
        }

        static constexpr const wchar_t* kClassName = L"Tevrak key press test window";
        HWND m_window = nullptr;
    };

    INPUT KeyInput(WORD virtualKey, bool isDown)
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = isDown ? 0 : KEYEVENTF_KEYUP;
        return input;
    }

    INPUT MouseInput(DWORD flags)
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        return input;
    }

    bool Send(INPUT input)
    {
        return SendInput(1, &input, sizeof(input)) == 1;
    }

    // Sends F2 (a key the game has no use for) as a marker after what was sent, and handles the window's
    // messages until the marker's release has come: every message before it has been handled then.
    bool HandlesAll()
    {
        if (!Send(KeyInput(VK_F2, true)) || !Send(KeyInput(VK_F2, false)))
        {
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + kGenerousWait;
        bool isF2Seen = false;
        while (std::chrono::steady_clock::now() < deadline)
        {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            {
                isF2Seen |= message.message == WM_KEYUP && message.wParam == VK_F2;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            if (isF2Seen)
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Input reaches the system's state asynchronously; the window's messages are handled meanwhile.
    bool BecomesDown(eKey key, bool isDown)
    {
        const auto& keys = Input::GetSystemKeyStates();
        const auto deadline = std::chrono::steady_clock::now() + kGenerousWait;
        while (keys.IsKeyDown(key) != isDown)
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                return false;
            }
            cForegroundWindow::PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
}

TEST(KeyPresses, SentKeysAndButtonsAreDownUntilReleasedOneSideOfAPairIsEnough)
{
    cForegroundWindow window;
    ASSERT_NE(window.Handle(), nullptr);
    struct sCase
    {
        eKey key;
        INPUT press;
        INPUT release;
    };
    const sCase cases[] = {
        {eKey::Q, KeyInput('Q', true), KeyInput('Q', false)},
        {eKey::Digit7, KeyInput('7', true), KeyInput('7', false)},
        {eKey::Left, KeyInput(VK_LEFT, true), KeyInput(VK_LEFT, false)},
        {eKey::Space, KeyInput(VK_SPACE, true), KeyInput(VK_SPACE, false)},
        {eKey::Shift, KeyInput(VK_RSHIFT, true), KeyInput(VK_RSHIFT, false)},
        {eKey::Control, KeyInput(VK_LCONTROL, true), KeyInput(VK_LCONTROL, false)},
        {eKey::MouseLeft, MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)},
        {eKey::MouseRight, MouseInput(MOUSEEVENTF_RIGHTDOWN), MouseInput(MOUSEEVENTF_RIGHTUP)},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(static_cast<int>(testCase.key));
        ASSERT_TRUE(BecomesDown(testCase.key, false)) << "down before the test pressed it";
        ASSERT_TRUE(Send(testCase.press));
        EXPECT_TRUE(BecomesDown(testCase.key, true));
        ASSERT_TRUE(Send(testCase.release));
        EXPECT_TRUE(BecomesDown(testCase.key, false));
    }
}

TEST(KeyPresses, TheKeyBindingsOfTheGameSeeARealPressAndRelease)
{
    cForegroundWindow window;
    Input::cKeyBindings bindings;
    test::sEventLog log;
    ASSERT_EQ(bindings.RegisterAction("Restart", 6, &test::sEventLog::Record, &log), Results::Success);
    const std::array<Input::sKeyCombo, 1> controlR = {{{eKey::R, Input::eModifier::Control}}};
    ASSERT_EQ(bindings.RebindAction(6, controlR), Results::Success);

    ASSERT_TRUE(Send(KeyInput(VK_CONTROL, true)));
    ASSERT_TRUE(Send(KeyInput('R', true)));
    ASSERT_TRUE(BecomesDown(eKey::R, true));
    // The game samples its keys on its loop thread, not on the thread of its window.
    std::thread([&bindings] { bindings.Update(true); }).join();
    EXPECT_EQ(log.Take(), (std::vector<test::tEvent>{{6, eEvent::Pressed}, {6, eEvent::Held}}));

    ASSERT_TRUE(Send(KeyInput('R', false)));
    ASSERT_TRUE(Send(KeyInput(VK_CONTROL, false)));
    ASSERT_TRUE(BecomesDown(eKey::R, false));
    ASSERT_TRUE(BecomesDown(eKey::Control, false));
    bindings.Update(true);
    EXPECT_EQ(log.Take(), (std::vector<test::tEvent>{{6, eEvent::Released}}));
}

// What the game's actions report from one frame's look to the next, when keys go down and up between looks.
TEST(KeyPresses, EveryPressBetweenTwoLooksReachesTheActionsAndHeldFollowsTheKeys)
{
    cForegroundWindow window;
    ASSERT_NE(window.Handle(), nullptr);
    struct sLook
    {
        std::vector<INPUT> input;  // sent before the look
        bool isRebound = false;    // LightAttack moves to Z just before the look
        std::vector<test::tEvent> expected;
    };
    struct sCase
    {
        const char* name;
        std::vector<sLook> looks;
    };
    const INPUT jDown = KeyInput('J', true);
    const INPUT jUp = KeyInput('J', false);
    const INPUT zDown = KeyInput('Z', true);
    const INPUT zUp = KeyInput('Z', false);
    const sCase cases[] = {
        {"a tap inside one frame", {{{jDown, jUp}, false, {{2, eEvent::Pressed}, {2, eEvent::Released}}}, {{}, false, {}}}},
        {"two taps inside one frame",
         {{{jDown, jUp, jDown, jUp}, false,
           {{2, eEvent::Pressed}, {2, eEvent::Released}, {2, eEvent::Pressed}, {2, eEvent::Released}}}}},
        {"a press held across frames",
         {{{jDown}, false, {{2, eEvent::Pressed}, {2, eEvent::Held}}}, {{}, false, {{2, eEvent::Held}}},
          {{jUp}, false, {{2, eEvent::Released}}}}},
        {"a click inside one frame",
         {{{MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)}, false,
           {{2, eEvent::Pressed}, {2, eEvent::Released}}}}},
        {"a walking key tapped walks no frame",
         {{{KeyInput('A', true), KeyInput('A', false)}, false, {{0, eEvent::Pressed}, {0, eEvent::Released}}}}},
        {"a press while a rebind holds the key",
         {{{zDown}, false, {}}, {{zDown}, true, {}}, {{zUp}, false, {}},
          {{zDown, zUp}, false, {{2, eEvent::Pressed}, {2, eEvent::Released}}}}},
    };
    for (const sCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        Input::cKeyBindings bindings;
        test::sEventLog log;
        const std::vector<std::pair<int32_t, std::vector<Input::sKeyCombo>>> actions = {
            {0, {{eKey::A}}}, {2, {{eKey::J}, {eKey::MouseLeft}}}};
        for (const auto& [id, keys] : actions)
        {
            ASSERT_EQ(bindings.RegisterAction(test::kGameActionNames[id], id, &test::sEventLog::Record, &log),
                      Results::Success);
            ASSERT_EQ(bindings.RebindAction(id, keys), Results::Success);
        }
        cForegroundWindow::PumpMessages();
        bindings.Update(true);
        for (size_t look = 0; look < testCase.looks.size(); ++look)
        {
            const sLook& step = testCase.looks[look];
            for (const INPUT& input : step.input)
            {
                ASSERT_TRUE(Send(input));
            }
            ASSERT_TRUE(HandlesAll());
            if (step.isRebound)
            {
                ASSERT_EQ(bindings.RebindAction(2, std::vector<Input::sKeyCombo>{{eKey::Z}}), Results::Success);
            }
            bindings.Update(true);
            EXPECT_EQ(log.Take(), step.expected) << "look " << look;
        }
    }
}
