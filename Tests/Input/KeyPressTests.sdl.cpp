// Real input on the X display: keys and buttons sent through XTest to an SDL window of the test's own reach the
// key bindings through the back end's events and snapshot, however briefly they are down.
#include "InputTestSupport.h"

#include <Input/KeySnapshot.sdl.h>
#include <Input/cKeyBindings.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tevrak;
using Input::eKey;
using test::Held;
using test::Pressed;
using test::Released;
using test::tEvent;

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

    // Sends the xdotool commands, then F2 (a key the game has no use for) as a marker, and handles the window's
    // events as the game's message pump does until the marker's release has come: every event before it has
    // been handled by then. Then publishes the snapshot, as the pump does once no event waits.
    bool SendAndPump(const std::string& commands)
    {
        const std::string command = "xdotool " + commands + " key F2";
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

// What the game's actions report from one frame's look to the next, when keys go down and up between looks.
TEST(KeyPresses, EveryPressBetweenTwoLooksReachesTheActionsAndHeldFollowsTheKeys)
{
    cFocusedWindow window;
    ASSERT_TRUE(window.HasFocus());
    struct sLook
    {
        std::string input;        // xdotool's commands before the look
        bool isRebound = false;   // LightAttack moves to Z just before the look
        std::vector<tEvent> expected;
    };
    struct sCase
    {
        const char* name;
        std::vector<sLook> looks;
    };
    const sCase cases[] = {
        {"a tap inside one frame", {{"keydown j keyup j", false, {{2, Pressed}, {2, Released}}}, {"", false, {}}}},
        {"two taps inside one frame",
         {{"keydown j keyup j keydown j keyup j", false, {{2, Pressed}, {2, Released}, {2, Pressed}, {2, Released}}}}},
        {"a press held across frames",
         {{"keydown j", false, {{2, Pressed}, {2, Held}}}, {"", false, {{2, Held}}}, {"keyup j", false, {{2, Released}}}}},
        {"a click inside one frame", {{"mousedown 1 mouseup 1", false, {{2, Pressed}, {2, Released}}}}},
        {"a walking key tapped walks no frame", {{"keydown a keyup a", false, {{0, Pressed}, {0, Released}}}}},
        {"a press while a rebind holds the key",
         {{"keydown z", false, {}}, {"keydown z", true, {}}, {"keyup z", false, {}},
          {"keydown z keyup z", false, {{2, Pressed}, {2, Released}}}}},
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
        ASSERT_TRUE(SendAndPump(""));
        bindings.Update(true);
        for (size_t look = 0; look < testCase.looks.size(); ++look)
        {
            const sLook& step = testCase.looks[look];
            ASSERT_TRUE(SendAndPump(step.input)) << step.input;
            if (step.isRebound)
            {
                ASSERT_EQ(bindings.RebindAction(2, std::vector<Input::sKeyCombo>{{eKey::Z}}), Results::Success);
            }
            bindings.Update(true);
            EXPECT_EQ(log.Take(), step.expected) << "look " << look << " after " << step.input;
        }
    }
}
