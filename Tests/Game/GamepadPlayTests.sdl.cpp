// A gamepad through the real game's frame input on Linux: SDL's virtual joysticks, with the layout of a game
// controller, plugged in and out during the test; the game loads the built key bindings and gamepad mapping.

#include "DuelFixture.h"

#include <Input/Gamepad.sdl.h>

#include <SDL.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        // A virtual controller; the test moves its buttons and stick.
        class cVirtualPad
        {
        public:
            // Attaches a virtual joystick and opens it. Failures are only EXPECTs, since a
            // constructor can't use ASSERT, so the test goes on after one. The name given here is
            // the one the log tests look for.
            explicit cVirtualPad(const char* name)
            {
                SDL_VirtualJoystickDesc desc{};
                desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
                desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
                // As many axes and buttons as SDL's controller enums have, so that an enum value
                // serves directly as the joystick's axis or button index in the methods below.
                desc.naxes = SDL_CONTROLLER_AXIS_MAX;
                desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
                desc.name = name;
                const int index = SDL_JoystickAttachVirtualEx(&desc);
                EXPECT_GE(index, 0) << SDL_GetError();
                joystick = SDL_JoystickOpen(index);
                EXPECT_NE(joystick, nullptr) << SDL_GetError();
                // The device index shifts when other joysticks come or go; the instance id stays
                // with this connection, so it is what Unplug searches by.
                instanceId = SDL_JoystickInstanceID(joystick);
            }
            // Harmless after an explicit Unplug, which leaves the handle null.
            ~cVirtualPad() { Unplug(); }

            // Only sets the virtual device's state: SDL notices it, and queues an event, at its
            // next update, which Frame or a direct SDL_PumpEvents brings about.
            void Button(SDL_GameControllerButton button, bool isDown)
            {
                SDL_JoystickSetVirtualButton(joystick, button, isDown ? SDL_PRESSED : SDL_RELEASED);
            }
            // How far the trigger is pulled, 0 to 32767: SDL halves the joystick axis, which runs over all 16 bits.
            void LeftTrigger(int16_t value)
            {
                // Spreads 0 to 32767 over the raw axis: 0 gives -32767, 16383 gives -1, 16384
                // gives 1 and 32767 gives 32767. The product is an int, so it can't overflow
                // before the cast; a negative value would leave the 16-bit range.
                SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT,
                                           static_cast<int16_t>(value * 2 - 32767));
            }
            // Raw axis values with SDL's signs: negative x is left, positive y is down.
            void Stick(int16_t x, int16_t y)
            {
                SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
                SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
            }
            // Takes the device away as pulling the cable would, leaving buttons and stick as they
            // were. The game learns of it in the next Frame, from SDL's events.
            void Unplug()
            {
                if (joystick == nullptr)
                {
                    return;
                }
                // Detaching needs the current device index, so it is looked up by instance id. The
                // loop ends at the match because the remaining indices change with the detach.
                for (int index = 0; index < SDL_NumJoysticks(); ++index)
                {
                    if (SDL_JoystickGetDeviceInstanceID(index) == instanceId)
                    {
                        SDL_JoystickDetachVirtual(index);
                        break;
                    }
                }
                SDL_JoystickClose(joystick);
                joystick = nullptr;
            }

        private:
            SDL_Joystick* joystick = nullptr;
            SDL_JoystickID instanceId = -1;
        };

        // What one frame's input did to the game.
        struct sFrame
        {
            bool left = false;
            bool right = false;
            // In the order of the duel's queue. Unlike left and right, which last as long as the
            // input is held, an entry stands for a single press.
            std::vector<std::string> buffered;  // input names pushed into the input buffer
            bool restart = false;

            // Compares all four members, so an EXPECT_EQ on a frame also catches an input that
            // should not have fired.
            bool operator==(const sFrame&) const = default;
            friend std::ostream& operator<<(std::ostream& stream, const sFrame& frame)
            {
                stream << "{left " << frame.left << ", right " << frame.right << ", restart " << frame.restart
                       << ", buffered:";
                for (const std::string& name : frame.buffered)
                {
                    stream << " " << name;
                }
                return stream << "}";
            }
        };

        // Drives the game's input by hand, without its main loop: a test changes the pad or the
        // keys, calls Frame and compares what reached the duel.
        class cGamepadPlayTest : public ::testing::Test
        {
        protected:
            // A failed ASSERT here skips the test's body, but TearDown still runs. Gamepads start
            // last, once bindings and mapping are loaded.
            void SetUp() override
            {
                Logging::CleanUp();
                std::filesystem::create_directory_symlink(TEVRAK_DATA_DIR, "data");
                ASSERT_EQ(game.LoadInputData("data"), Results::Success) << ReadLog();
                game.LoadGamepadMapping("data");
                ASSERT_TRUE(game.GetGamepadBindings().IsLoaded()) << ReadLog();
                game.GetDuelScreen().GetSession().StartRound();
                game.mainWindow.store(kGameWindow);
                Input::StartGamepads();
            }
            void TearDown() override
            {
                Input::StopGamepads();
                Logging::CleanUp();
            }

            // What the main window's message pump does between frames, then one frame's input.
            sFrame Frame()
            {
                SDL_PumpEvents();
                SDL_Event event;
                // Empties the event queue before the snapshot is taken, so that plugging,
                // unplugging and short presses since the last frame all count in this one.
                while (SDL_PollEvent(&event) != 0)
                {
                    Input::HandleGamepadEvent(event);
                }
                Input::RefreshGamepadSnapshot();

                // The queue and the restart flag are emptied first, so what they hold afterwards
                // comes from this frame alone. The two move flags are left as they were: the game
                // itself must drop them when a hold ends.
                duel.state.queue.Clear();
                duel.state.isRestartRequested = false;
                game.OnFrameInput();
                const sDuelState& state = duel.state;
                sFrame frame{state.isMoveLeftHeld, state.isMoveRightHeld, {}, state.isRestartRequested};
                for (const auto& entry : state.queue)
                {
                    frame.buffered.emplace_back(duel.inputBuffer.GetInputName(entry.input));
                }
                return frame;
            }

            // The order of these members matters: the game is built from the keys, and the duel is
            // a reference into the game's session, so each must come after what it uses. They are
            // destroyed in reverse.
            cScopedWorkingDirectory directory;
            cFakeKeyStates keys;
            cVantrel game{keys, kWindowInFront, Input::GetSystemGamepad()};
            cDuel& duel = game.GetDuelScreen().GetSession().ArrangeDuel();
        };

        const sFrame kNothing{};
        const sFrame kLeft{true, false, {}, false};
        const sFrame kRight{false, true, {}, false};
    }

    TEST_F(cGamepadPlayTest, EachButtonAndTheStickFireTheirActionOncePerPress)
    {
        cVirtualPad pad("Vantrel Test Pad");
        // What the first frame with the button down must give, and what the second must give with
        // it still down. An attack is queued in the first only; a walk lasts through both.
        struct sCase
        {
            const char* what;
            SDL_GameControllerButton button;
            sFrame whilePressed;
            sFrame whileHeld;
        };
        const sCase cases[] = {
            {"A", SDL_CONTROLLER_BUTTON_A, {false, false, {"Jump"}, false}, kNothing},
            {"B", SDL_CONTROLLER_BUTTON_B, {false, false, {"Dodge"}, false}, kNothing},
            {"X", SDL_CONTROLLER_BUTTON_X, {false, false, {"LightAttack"}, false}, kNothing},
            {"Y", SDL_CONTROLLER_BUTTON_Y, {false, false, {"HeavyAttack"}, false}, kNothing},
            {"Back", SDL_CONTROLLER_BUTTON_BACK, {false, false, {}, true}, kNothing},
            {"Start", SDL_CONTROLLER_BUTTON_START, kNothing, kNothing},
            {"D-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, kLeft, kLeft},
            {"D-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kRight, kRight},
            {"D-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, kNothing, kNothing},
            {"left shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kNothing, kNothing},
        };
        // The first frame also handles the pad's connection, so the presses below meet a pad the
        // game already knows.
        EXPECT_EQ(Frame(), kNothing);
        for (const sCase& testCase : cases)
        {
            SCOPED_TRACE(testCase.what);
            pad.Button(testCase.button, true);
            EXPECT_EQ(Frame(), testCase.whilePressed);
            EXPECT_EQ(Frame(), testCase.whileHeld);
            pad.Button(testCase.button, false);
            EXPECT_EQ(Frame(), kNothing);
        }

        // The stick walks beyond the built mapping's dead zone (a quarter of its travel) and only there.
        struct sStickCase
        {
            int16_t x;
            int16_t y;
            sFrame expected;
        };
        const sStickCase stickCases[] = {
            {-32768, 0, kLeft}, {32767, 0, kRight}, {-12000, 3000, kLeft}, {12000, -3000, kRight},
            {-8000, 0, kNothing}, {8000, 0, kNothing}, {0, -32768, kNothing}, {0, 32767, kNothing},
        };
        // The cases follow each other without centring the stick, so going from -32768 to 32767
        // must turn left into right within one frame. 12000 walks and 8000 doesn't; full travel up
        // or down never walks.
        for (const sStickCase& stick : stickCases)
        {
            pad.Stick(stick.x, stick.y);
            EXPECT_EQ(Frame(), stick.expected) << stick.x << ", " << stick.y;
        }
        pad.Stick(0, 0);
        EXPECT_EQ(Frame(), kNothing);
    }

    TEST_F(cGamepadPlayTest, AButtonPressedAndReleasedBetweenTwoFramesStrikesOnceAndWalksNoStep)
    {
        cVirtualPad pad("Vantrel Test Pad");
        EXPECT_EQ(Frame(), kNothing);
        const sFrame strike{false, false, {"LightAttack"}, false};
        // X is buffered by its press, so it still strikes after its release. The D-pad only counts
        // while held, and by the time the frame reads it, it is up again.
        for (const auto& [button, expected] :
             {std::pair{SDL_CONTROLLER_BUTTON_X, strike}, std::pair{SDL_CONTROLLER_BUTTON_DPAD_LEFT, kNothing}})
        {
            // The main thread's pump sees the button go down, then up, before the next frame's input.
            pad.Button(button, true);
            // Without this pump the release would overwrite the press inside the virtual device,
            // and SDL would never report either.
            SDL_PumpEvents();
            pad.Button(button, false);
            EXPECT_EQ(Frame(), expected) << button;
            EXPECT_EQ(Frame(), kNothing) << button;
        }
    }

    // Pulled past half its travel, the left trigger steps the duel back, even when let go before the next frame.
    TEST_F(cGamepadPlayTest, TheLeftTriggerStepsBack)
    {
        cVirtualPad pad("Vantrel Test Pad");
        // clocks[i] is the duel's clock after i steps: the start, then five steps forward, so the
        // duel stands at clocks[5] when the trigger is first pulled.
        std::vector<float> clocks(1, duel.state.clock);
        for (int step = 0; step < 5; ++step)
        {
            Frame();
            game.OnSimulationStep(1.0f / 60.0f);
            clocks.push_back(duel.state.clock);
        }
        // One frame and one simulation step with the trigger at the given value. The closing frame
        // sees it released, so the next call starts with a fresh pull; no step runs there, so the
        // clock returned is the one the step left.
        const auto stepWithTrigger = [&](const int16_t value, const bool isLetGo) {
            pad.LeftTrigger(value);
            SDL_PumpEvents();
            if (isLetGo)
            {
                pad.LeftTrigger(0);
            }
            Frame();
            game.OnSimulationStep(1.0f / 60.0f);
            pad.LeftTrigger(0);
            Frame();
            return duel.state.clock;
        };
        // The three calls build on each other: from clocks[5] back to clocks[4], back to
        // clocks[3], then forward to clocks[4]. The floats are compared exactly, so a step back
        // must restore the very same clock.
        EXPECT_EQ(stepWithTrigger(16384, false), clocks[4]);
        EXPECT_EQ(stepWithTrigger(32767, true), clocks[3]);
        EXPECT_EQ(stepWithTrigger(16383, false), clocks[4]) << "not far enough: a step forward";
    }

    TEST_F(cGamepadPlayTest, AStickWobblingInsideTheDeadZoneFiresNothing)
    {
        cVirtualPad pad("Vantrel Test Pad");
        for (int frame = 0; frame < 60; ++frame)
        {
            // Swings from side to side with a growing reach, 4000, -4060 and so on to -7540 in the
            // last frame, with y mirrored. Each axis stays below the 8000 that the stick cases
            // above expect to do nothing.
            const auto wobble = static_cast<int16_t>((frame % 2 == 0 ? 1 : -1) * (4000 + frame * 60));
            pad.Stick(wobble, static_cast<int16_t>(-wobble));
            EXPECT_EQ(Frame(), kNothing) << wobble;
        }
    }

    TEST_F(cGamepadPlayTest, UnpluggingWhileWalkingStopsTheWalkAndTheKeyboardStillHolds)
    {
        {
            cVirtualPad pad("Vantrel Test Pad");
            // The stick is never centred again, so the walk that ends after Unplug can only end
            // through the disconnection.
            pad.Stick(-30000, 0);
            EXPECT_EQ(Frame(), kLeft);
            // Key and stick now hold the same action; letting go of one must not end the walk
            // while the other remains.
            keys.Set(Input::eKey::A, true);
            EXPECT_EQ(Frame(), kLeft);
            keys.Set(Input::eKey::A, false);
            EXPECT_EQ(Frame(), kLeft) << "the stick still holds it";
            pad.Unplug();
            EXPECT_EQ(Frame(), kNothing);

            cVirtualPad again("Vantrel Test Pad");
            again.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
            keys.Set(Input::eKey::D, true);
            EXPECT_EQ(Frame(), kRight);
            again.Unplug();
            EXPECT_EQ(Frame(), kRight) << "the key still holds it";
            keys.Set(Input::eKey::D, false);
            EXPECT_EQ(Frame(), kNothing);
        }
        EXPECT_TRUE(ContainsInOrder(SplitLines(ReadLog()),
            {"Gamepad connected: Vantrel Test Pad", "Gamepad disconnected: Vantrel Test Pad",
             "Gamepad connected: Vantrel Test Pad", "Gamepad disconnected: Vantrel Test Pad"}));
    }

    TEST_F(cGamepadPlayTest, TheFirstConnectedControllerPlaysAndTheNextTakesOverWhenItIsUnplugged)
    {
        EXPECT_EQ(Frame(), kNothing);
        cVirtualPad first("First Test Pad");
        EXPECT_EQ(Frame(), kNothing);
        cVirtualPad second("Second Test Pad");
        second.Button(SDL_CONTROLLER_BUTTON_X, true);
        EXPECT_EQ(Frame(), kNothing) << "the second controller doesn't play";
        first.Button(SDL_CONTROLLER_BUTTON_Y, true);
        EXPECT_EQ(Frame(), (sFrame{false, false, {"HeavyAttack"}, false}));
        // Released before the takeover, so that the X below is a new press on the pad that now
        // plays.
        second.Button(SDL_CONTROLLER_BUTTON_X, false);

        first.Unplug();
        // This frame handles the unplugging and the change of pads; the next press already counts.
        EXPECT_EQ(Frame(), kNothing);
        second.Button(SDL_CONTROLLER_BUTTON_X, true);
        EXPECT_EQ(Frame(), (sFrame{false, false, {"LightAttack"}, false}));
        second.Unplug();
        EXPECT_EQ(Frame(), kNothing);

        const std::vector<std::string> log = SplitLines(ReadLog());
        EXPECT_TRUE(ContainsInOrder(log, {"Gamepad connected: First Test Pad", "Gamepad disconnected: First Test Pad",
                                          "Gamepad connected: Second Test Pad",
                                          "Gamepad disconnected: Second Test Pad"}));
        // A single line, which the check above finds after the first pad's disconnection: the
        // second pad is logged when it takes over, not when it is plugged in.
        EXPECT_EQ(std::count(log.begin(), log.end(), "Gamepad connected: Second Test Pad"), 1);
    }

    TEST_F(cGamepadPlayTest, StartOpensTheMenuWhichTheDPadTheStickAAndBWalkWithoutAnyButtonReachingTheDuel)
    {
        cVirtualPad pad("Vantrel Test Pad");
        // The release is set after the frame, so the game sees it only in the next one, together
        // with whatever is pressed then.
        const auto press = [&](SDL_GameControllerButton button) {
            pad.Button(button, true);
            const sFrame pressed = Frame();
            pad.Button(button, false);
            return pressed;
        };
        EXPECT_EQ(Frame(), kNothing);
        press(SDL_CONTROLLER_BUTTON_START);
        ASSERT_TRUE(game.IsMenuShown());
        EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_DPAD_DOWN), kNothing);
        EXPECT_EQ(game.GetMenuScreen().GetMenu().GetChosenItem(), eMenuItem::RestartRound);
        EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_DPAD_UP), kNothing);
        EXPECT_EQ(game.GetMenuScreen().GetMenu().GetChosenItem(), eMenuItem::Resume);

        // B goes back to the duel, and held there it does not dodge.
        pad.Button(SDL_CONTROLLER_BUTTON_B, true);
        EXPECT_EQ(Frame(), kNothing);
        EXPECT_FALSE(game.IsMenuShown());
        EXPECT_EQ(Frame(), kNothing);
        pad.Button(SDL_CONTROLLER_BUTTON_B, false);
        EXPECT_EQ(Frame(), kNothing);

        // The stick walks the menu; A restarts the round, and held into it does not jump.
        press(SDL_CONTROLLER_BUTTON_START);
        ASSERT_TRUE(game.IsMenuShown());
        pad.Stick(0, 32767);
        EXPECT_EQ(Frame(), kNothing);
        pad.Stick(0, 0);
        EXPECT_EQ(Frame(), kNothing);
        EXPECT_EQ(game.GetMenuScreen().GetMenu().GetChosenItem(), eMenuItem::RestartRound);
        pad.Button(SDL_CONTROLLER_BUTTON_A, true);
        // Choosing the item requests the restart in the same frame and closes the menu. A is still
        // down in the next frame, which must not turn it into a jump; only the fresh press at the
        // end does.
        EXPECT_EQ(Frame(), (sFrame{false, false, {}, true}));
        EXPECT_FALSE(game.IsMenuShown());
        EXPECT_EQ(Frame(), kNothing);
        pad.Button(SDL_CONTROLLER_BUTTON_A, false);
        EXPECT_EQ(Frame(), kNothing);
        EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_A), (sFrame{false, false, {"Jump"}, false}));
    }

    TEST_F(cGamepadPlayTest, TheGamepadWalksToControlsAndABoundButtonMovesFromAnotherActionAtOnce)
    {
        cVirtualPad pad("Vantrel Test Pad");
        const auto press = [&](SDL_GameControllerButton button) {
            pad.Button(button, true);
            const sFrame pressed = Frame();
            pad.Button(button, false);
            // This extra frame shows the game the release. Without it, D-pad up pressed twice in a
            // row would look like one long press, as the release would be overwritten before SDL
            // saw it.
            Frame();
            return pressed;
        };
        EXPECT_EQ(Frame(), kNothing);
        press(SDL_CONTROLLER_BUTTON_START);
        ASSERT_TRUE(game.IsMenuShown());
        // Controls, then Light attack.
        for (const auto button : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_A,
                                  SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                  SDL_CONTROLLER_BUTTON_A})
        {
            EXPECT_EQ(press(button), kNothing);
        }
        // From here the next button pressed is taken as the new binding instead of steering the
        // menu.
        ASSERT_TRUE(game.GetMenuScreen().IsWaitingForBinding());
        // Y is the heavy attack's: it moves, and the menu says so.
        EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_Y), kNothing);
        EXPECT_STREQ(game.GetMenuScreen().GetNoticeText(), "gamepad Y taken from Heavy attack");
        EXPECT_NE(ReadLog().find("Bound LightAttack to gamepad Y (taken from HeavyAttack)\n"), std::string::npos)
            << ReadLog();
        // B goes back twice, to the duel: Y strikes light, X (its old button) no longer does.
        press(SDL_CONTROLLER_BUTTON_B);
        press(SDL_CONTROLLER_BUTTON_B);
        ASSERT_FALSE(game.IsMenuShown());
        EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_Y), (sFrame{false, false, {"LightAttack"}, false}));
        // The binding moved and wasn't swapped: X doesn't get the heavy attack in return and now
        // does nothing.
        EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_X), kNothing);
    }
}
