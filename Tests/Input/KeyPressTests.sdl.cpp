// Real input on the X display: keys and buttons sent through XTest to an SDL window of the test's own reach the
// key bindings through the back end's events and snapshot, however briefly they are down.
#include "KeyPressScenario.h"

#include <Input/KeySnapshot.sdl.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

using namespace tevrak;
using Input::eKey;

namespace
{
    constexpr auto kGenerousWait = std::chrono::seconds(10);

    // A window with the keyboard focus and the pointer over it, so that input sent now is the display's real
    // input to it.
    class cFocusedWindow
    {
    public:
        cFocusedWindow()
        {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            {
                return;
            }
            m_window = SDL_CreateWindow("Key press test", 0, 0, 320, 240, SDL_WINDOW_SHOWN);
            if (m_window == nullptr)
            {
                return;
            }
            const auto deadline = std::chrono::steady_clock::now() + kGenerousWait;
            while (SDL_GetKeyboardFocus() != m_window && std::chrono::steady_clock::now() < deadline)
            {
                SDL_RaiseWindow(m_window);
                SDL_SetWindowInputFocus(m_window);
                SDL_Delay(20);
                SDL_PumpEvents();
            }
            SDL_WarpMouseInWindow(m_window, 160, 120);
        }
        ~cFocusedWindow()
        {
            if (m_window != nullptr)
            {
                SDL_DestroyWindow(m_window);
            }
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        cFocusedWindow(const cFocusedWindow&) = delete;
        cFocusedWindow& operator=(const cFocusedWindow&) = delete;

        bool HasFocus() const { return m_window != nullptr && SDL_GetKeyboardFocus() == m_window; }

    private:
        SDL_Window* m_window = nullptr;
    };

    // xdotool's name of a key or button the scenario uses.
    std::string XdotoolStroke(const test::sStroke& stroke)
    {
        if (stroke.key == eKey::MouseLeft)
        {
            return stroke.isDown ? "mousedown 1" : "mouseup 1";
        }
        const char* const names[] = {"a", "j", "z"};
        const eKey keys[] = {eKey::A, eKey::J, eKey::Z};
        const auto found = std::find(std::begin(keys), std::end(keys), stroke.key);
        return std::string(stroke.isDown ? "keydown " : "keyup ") + names[found - std::begin(keys)];
    }

    // Sends the strokes through xdotool, then F2 (a key the game has no use for) as a marker, and handles the
    // window's events as the game's message pump does until the marker's release has come: every event before
    // it has been handled by then. Then publishes the snapshot, as the pump does once no event waits.
    bool SendAndPump(const std::vector<test::sStroke>& strokes)
    {
        std::string command = "xdotool";
        for (const test::sStroke& stroke : strokes)
        {
            command += " " + XdotoolStroke(stroke);
        }
        command += " key F2";
        if (std::system(command.c_str()) != 0)
        {
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + kGenerousWait;
        bool isMarkerDone = false;
        while (!isMarkerDone && std::chrono::steady_clock::now() < deadline)
        {
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0)
            {
                Input::CountKeyPress(event);
                isMarkerDone |= event.type == SDL_KEYUP && event.key.keysym.scancode == SDL_SCANCODE_F2;
            }
            SDL_Delay(1);
        }
        Input::RefreshKeySnapshot();
        return isMarkerDone;
    }
}

TEST(KeyPresses, EveryPressBetweenTwoLooksReachesTheActionsAndHeldFollowsTheKeys)
{
    cFocusedWindow window;
    ASSERT_TRUE(window.HasFocus());
    test::ExpectEveryPressBetweenTwoLooksToReachTheActions(&SendAndPump);
}
