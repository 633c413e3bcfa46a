// Real input under Windows: keys and buttons sent with SendInput to a window of the test's own reach the key
// bindings through the system's key states and the presses its messages report.
#include "InputTestSupport.h"
#include "KeyPressScenario.h"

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
    // Upper limit for the polling loops below. They stop as soon as what they wait for has
    // happened, so only a failing run spends the full ten seconds.
    constexpr auto kGenerousWait = std::chrono::seconds(10);

    // A plain window in the foreground, so that input sent now is the desktop's real input.
    class cForegroundWindow
    {
    public:
        // No result is checked here. If the window can't be created the handle stays null, and a
        // test finds that out through Handle() before it sends anything.
        cForegroundWindow()
        {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = &WindowProc;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = kClassName;
            RegisterClassW(&windowClass);
            // At the screen's corner and 320 by 240 in size, so the pointer position set below,
            // 160 and 120 in screen coordinates, falls in the window's middle.
            m_window = CreateWindowExW(0, kClassName, L"Key press test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                       320, 240, nullptr, nullptr, windowClass.hInstance, nullptr);
            SetForegroundWindow(m_window);
            SetFocus(m_window);
            // Clicks go to the window under the pointer.
            SetCursorPos(160, 120);
            // Handles what creating, activating and focusing the window has queued, before a test
            // sends its own input.
            PumpMessages();
        }
        // The window has to go first, because Windows refuses to unregister a class that still has
        // a window. With the class gone, the next test can register the same name again.
        ~cForegroundWindow()
        {
            DestroyWindow(m_window);
            UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
        }
        cForegroundWindow(const cForegroundWindow&) = delete;
        cForegroundWindow& operator=(const cForegroundWindow&) = delete;

        HWND Handle() const { return m_window; }

        // Empties the queue without waiting for more. A null window handle means the messages of
        // the calling thread, so this has to run on the thread that created the window.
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
        // Without the scan code flag the virtual key decides which key is meant. The scan code
        // only goes along, so that the message carries one as it would for a real key.
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = isDown ? 0 : KEYEVENTF_KEYUP;
        return input;
    }

    // The flags hold no movement and the offsets stay zero, so the button acts wherever the
    // pointer already is. That is why the window's constructor places the pointer over the window.
    INPUT MouseInput(DWORD flags)
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        return input;
    }

    // SendInput returns how many events it inserted, so anything but 1 means that the system did
    // not accept this one.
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
                // Collected with "or", so that a later message in the same batch can't clear it
                // again.
                isF2Seen |= message.message == WM_KEYUP && message.wParam == VK_F2;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            // Looked at only once the queue is empty, so messages that came in behind the marker
            // are handled too before the caller goes on.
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
        // The second parameter is the state waited for: true waits for a press, false for a
        // release. A key already in that state gives true at once, without handling a message.
        const auto& keys = Input::GetSystemKeyStates();
        const auto deadline = std::chrono::steady_clock::now() + kGenerousWait;
        while (keys.IsKeyDown(key) != isDown)
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                return false;
            }
            // The window procedure counts presses from these messages, so waiting here also moves
            // the counts on, not just the key state.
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
    // The Shift row sends the right key and the Control row the left one, yet both are looked up
    // by the key code that stands for the pair.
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
        // A key that was already down would let the check after the press succeed without the
        // press having done anything.
        ASSERT_TRUE(BecomesDown(testCase.key, false)) << "down before the test pressed it";
        ASSERT_TRUE(Send(testCase.press));
        // Only an expectation, so when it fails the release below is still sent and the key
        // doesn't stay down on the desktop for the next cases.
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
    // The action with id 6 now needs R together with Control, so the events below show that the
    // modifier is read from real input as well.
    const std::array<Input::sKeyCombo, 1> controlR = {{{eKey::R, Input::eModifier::Control}}};
    ASSERT_EQ(bindings.RebindAction(6, controlR), Results::Success);

    // Control is sent first and only R is waited for. Input is processed in the order it was sent,
    // so once R is down Control is down too.
    ASSERT_TRUE(Send(KeyInput(VK_CONTROL, true)));
    ASSERT_TRUE(Send(KeyInput('R', true)));
    ASSERT_TRUE(BecomesDown(eKey::R, true));
    // The game samples its keys on its loop thread, not on the thread of its window.
    std::thread([&bindings] { bindings.Update(true); }).join();
    // One update reports both events: the press is new, and the key is still down when the update
    // looks.
    EXPECT_EQ(log.Take(), (std::vector<test::tEvent>{{6, eEvent::Pressed}, {6, eEvent::Held}}));

    ASSERT_TRUE(Send(KeyInput('R', false)));
    ASSERT_TRUE(Send(KeyInput(VK_CONTROL, false)));
    // Both releases are waited for, so the update below sees neither key down and has just the
    // release to report.
    ASSERT_TRUE(BecomesDown(eKey::R, false));
    ASSERT_TRUE(BecomesDown(eKey::Control, false));
    bindings.Update(true);
    EXPECT_EQ(log.Take(), (std::vector<test::tEvent>{{6, eEvent::Released}}));
}

TEST(KeyPresses, EveryPressBetweenTwoLooksReachesTheActionsAndHeldFollowsTheKeys)
{
    cForegroundWindow window;
    ASSERT_NE(window.Handle(), nullptr);
    // All strokes are sent before any message is handled, so a key can go down and up several
    // times between two looks at the bindings. A stroke that can't be sent ends the step with
    // false.
    test::ExpectEveryPressBetweenTwoLooksToReachTheActions([](const std::vector<test::sStroke>& strokes) {
        for (const test::sStroke& stroke : strokes)
        {
            // The left button needs a mouse event of its own kind. The other keys go through
            // GetVirtualKeyCode, so the table the game uses is exercised as well.
            const INPUT input = stroke.key == eKey::MouseLeft
                                    ? MouseInput(stroke.isDown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP)
                                    : KeyInput(Input::GetVirtualKeyCode(stroke.key), stroke.isDown);
            if (!Send(input))
            {
                return false;
            }
        }
        // Returns only after the window procedure has seen the strokes, so their presses are
        // counted before the scenario looks.
        return HandlesAll();
    });
}
