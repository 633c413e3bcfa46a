// Shows that the running game allocates nothing per frame, on the loop thread or the main thread: the real
// application on the X display, in demo mode and recording its replay, with its text and frame-data display
// drawn, its sounds asked for, paused now and then (and stepped back while paused) with the options or the
// controls open, rewound for a while now and then, and a (virtual) gamepad connected whose button is pressed and
// released, counted from a warmed-up frame until a round has been fought to its end and the next one has begun;
// and the same while watching a replay that jumps back and forth, changes its speed and, paused, scrubs.

#include <Application/RunApplication.h>
#include <Game/cVantrel.h>
#include <Logging/Logging.h>
#include <Support/AllocationCounter.h>
#include <Support/TestSupport.h>

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <optional>
#include <string>

namespace tevrak::test
{
    namespace
    {
        constexpr uint64_t kWarmUpFrames = 200;
        constexpr uint64_t kLeastCountedFrames = 600;
        // Seconds; the demo ends a round long before, and the counted frames are done before it even when every
        // frame takes the loop's most steps (a slow game under ThreadSanitizer).
        constexpr float kSimulatedTimeLimit = 180.0f;

        // Presses the recorder keeps, delivered as the key bindings deliver them, every few frames.
        constexpr uint64_t kFramesBetweenPresses = 7;
        // A pause of a few frames, now and then.
        constexpr uint64_t kFramesBetweenPauses = 150;
        constexpr uint64_t kPausedFrames = 10;
        // Held for this many frames from this frame of each pause's cycle: a rewind while the duel runs.
        constexpr uint64_t kRewindStart = 60;
        constexpr uint64_t kRewindFrames = 24;

        class cCountedVantrel final : public cVantrel
        {
        public:
            void OnFrameInput() override
            {
                cVantrel::OnFrameInput();
                if (!count.has_value())
                {
                    return;
                }
                if (!GetGamepadBindings().GetHeldActions().empty())
                {
                    ++gamepadHeldFrames;
                }
                if (frameCount % kFramesBetweenPauses == 0 || frameCount % kFramesBetweenPauses == kPausedFrames)
                {
                    OnAction(static_cast<int32_t>(eAction::Pause), Input::eEvent::Pressed, this);
                    pausedFrames += GetDuelScreen().GetSession().IsPaused() ? 1 : 0;
                }
                const uint64_t cycleFrame = frameCount % kFramesBetweenPauses;
                if (cycleFrame == kPausedFrames / 2 && GetDuelScreen().GetSession().IsPaused())
                {
                    OnAction(static_cast<int32_t>(eAction::StepBack), Input::eEvent::Pressed, this);
                }
                if (cycleFrame >= kRewindStart && cycleFrame < kRewindStart + kRewindFrames)
                {
                    OnAction(static_cast<int32_t>(eAction::StepBack),
                             cycleFrame == kRewindStart ? Input::eEvent::Pressed : Input::eEvent::Held, this);
                }
                const float clock = GetDuelScreen().GetSession().GetDuel().state.clock;
                steppedBackFrames += clock < lastClock ? 1 : 0;
                lastClock = clock;
                if (IsMenuShown())
                {
                    // The pause menu is drawn beside the paused duel; as it opens, the options (whose items show
                    // their values) or the controls (every action with its keys) are chosen in turn, and the
                    // page's choice moves every frame.
                    ++menuFrames;
                    if (!wasMenuShown)
                    {
                        // Up from Resume: Quit, Controls, Options.
                        const int ups = menuVisits++ % 2 == 0 ? 3 : 2;
                        for (int up = 0; up < ups; ++up)
                        {
                            OnAction(static_cast<int32_t>(eAction::MenuUp), Input::eEvent::Pressed, this);
                        }
                        OnAction(static_cast<int32_t>(eAction::MenuChoose), Input::eEvent::Pressed, this);
                    }
                    OnAction(static_cast<int32_t>(eAction::MenuDown), Input::eEvent::Pressed, this);
                    controlsFrames += GetMenuScreen().GetMenu().IsOnControls() ? 1 : 0;
                    optionFrames += GetMenuScreen().GetMenu().GetChosenItem() >= eMenuItem::Sound &&
                                            !GetMenuScreen().GetMenu().IsOnControls()
                                        ? 1
                                        : 0;
                }
                wasMenuShown = IsMenuShown();
                if (frameCount % kFramesBetweenPresses == 0)
                {
                    OnAction(static_cast<int32_t>(eAction::LightAttack), Input::eEvent::Pressed, this);
                    OnAction(static_cast<int32_t>(eAction::MoveRight), Input::eEvent::Held, this);
                }
                // The gamepad's heavy attack button goes down and up every few frames; the main thread takes it
                // in with the window's events.
                SDL_JoystickSetVirtualButton(gamepad, SDL_CONTROLLER_BUTTON_Y,
                                             frameCount / kFramesBetweenPresses % 2 == 0 ? SDL_PRESSED : SDL_RELEASED);
            }

            void OnSubmitFrame(float systemSeconds, float secondsSinceLastStep) override
            {
                cVantrel::OnSubmitFrame(systemSeconds, secondsSinceLastStep);
                ++frameCount;
                if (frameCount == kWarmUpFrames)
                {
                    count.emplace();
                }
                if (!count.has_value() || IsQuitRequested())
                {
                    return;
                }
                // A round has ended and the demo has started the next one.
                const cDuel& duel = GetDuelScreen().GetSession().GetDuel();
                const bool isNextRoundOn = duel.state.playerRoundWins + duel.state.enemyRoundWins > 0 &&
                                           duel.state.player.state != ePlayerState::Dead &&
                                           duel.state.enemy.state != eEnemyState::Dead;
                if ((isNextRoundOn && frameCount >= kWarmUpFrames + kLeastCountedFrames) ||
                    duel.state.clock > kSimulatedTimeLimit)
                {
                    allocationCount = count->Stop();
                    countedFrames = frameCount - kWarmUpFrames;
                    RequestQuit();
                }
            }

            uint64_t frameCount = 0;
            uint64_t countedFrames = 0;
            uint64_t allocationCount = 0;
            uint64_t gamepadHeldFrames = 0;
            uint64_t pausedFrames = 0;  // frames a pause began in
            uint64_t menuFrames = 0;
            uint64_t optionFrames = 0;
            uint64_t controlsFrames = 0;
            uint64_t menuVisits = 0;
            bool wasMenuShown = false;
            uint64_t steppedBackFrames = 0;  // frames that began with the duel earlier than the frame before
            float lastClock = 0.0f;
            std::optional<cAllocationCount> count;
            SDL_Joystick* gamepad = nullptr;
        };
    }

    TEST(cGameFrameAllocations, FramesOfTheRunningDemoAllocateNothing)
    {
        if (std::getenv("DISPLAY") == nullptr)
        {
            GTEST_SKIP() << "needs an X display";
        }
        cScopedWorkingDirectory directory;
        Logging::CleanUp();
        std::filesystem::create_directory_symlink(TEVRAK_DATA_DIR, "data");
        // At 60 frames a second: the counted frames then take the frame cap's wait as well, and the test, which
        // lasts as long as the demo's round, keeps no core busy drawing frames nobody counts.
        // Full screen too: on a display without a window manager the window keeps its size and the request is
        // refused, but the message loop's full-screen work runs with every frame. Vertical sync is asked for as well.
        WriteWholeFile("settings.ini", "frameData = true\nmaxFrameRate = 60\nfullscreen = true\nvsync = true\n");
        ::setenv("VANTREL_AUTOPLAY", "1", 1);
        // Sound on, through a device that takes a buffer every 10 ms as a sound card would.
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);

        // A gamepad plugged in before the game starts, so that the game opens it at start-up.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc pad{};
        pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        pad.naxes = SDL_CONTROLLER_AXIS_MAX;
        pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        pad.name = "Allocation Test Pad";
        const int padIndex = SDL_JoystickAttachVirtualEx(&pad);
        ASSERT_GE(padIndex, 0) << SDL_GetError();

        cCountedVantrel game;
        game.gamepad = SDL_JoystickOpen(padIndex);
        ASSERT_NE(game.gamepad, nullptr) << SDL_GetError();
        EXPECT_EQ(Application::RunApplication(game, {nullptr, "", 0}), 0) << ReadWholeFile(Logging::kFileName);
        ::unsetenv("VANTREL_AUTOPLAY");
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        SDL_JoystickClose(game.gamepad);
        SDL_JoystickDetachVirtual(padIndex);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);

        EXPECT_TRUE(ContainsInOrder(SplitLines(ReadWholeFile(Logging::kFileName)),
                                    {"Gamepad connected: Allocation Test Pad"}));
        EXPECT_GT(game.gamepadHeldFrames, 0u) << "the gamepad's button reached the game";
        EXPECT_TRUE(game.GetDuelScreen().GetSession().IsFrameDataShown()) << "settings.ini turned the frame-data display on";
        EXPECT_TRUE(ContainsInOrder(SplitLines(ReadWholeFile(Logging::kFileName)),
                                    {"User settings defined frame-rate cap of 60",
                                     "Sound plays through SDL's disk audio driver: 48000 Hz, 2 channels, 480 frames a buffer"}));
        EXPECT_TRUE(ContainsInOrder(SplitLines(ReadWholeFile(Logging::kFileName)),
                                    {"User settings turned the frame-data display on",
                                     "User settings turned the vertical sync on",
                                     "The desktop did not make the main window full screen, so it stays a "
                                     "1280 x 960 window"}));
        EXPECT_GT(game.pausedFrames, 0u);
        EXPECT_GT(game.menuFrames, 0u);
        EXPECT_GT(game.optionFrames, 0u);
        EXPECT_GT(game.controlsFrames, 0u);
        EXPECT_GT(game.steppedBackFrames, kRewindFrames);
        EXPECT_FALSE(ContainsInOrder(SplitLines(ReadWholeFile(Logging::kFileName)),
                                     {"The game plays on without text in the window"}))
            << "the text was drawn";

        EXPECT_GE(game.countedFrames, kLeastCountedFrames);
        const cDuel& duel = game.GetDuelScreen().GetSession().GetDuel();
        EXPECT_GT(duel.state.playerRoundWins + duel.state.enemyRoundWins, 0) << "a whole round was counted";
        EXPECT_EQ(game.allocationCount, 0u) << "over " << game.countedFrames << " frames";

        // What the counted frames delivered was recorded.
        ASSERT_TRUE(std::filesystem::is_directory("replays"));
        const auto replay = std::filesystem::directory_iterator("replays")->path();
        const std::string text = ReadWholeFile(replay);
        EXPECT_EQ(text.rfind("# vantrel replay 1\n# demo\n", 0), 0u);
        EXPECT_NE(text.find(" LightAttack Pressed\n"), std::string::npos);
        EXPECT_NE(text.find(" MoveRight Held\n"), std::string::npos);
        EXPECT_NE(text.find("\n# end "), std::string::npos);
    }
}

namespace tevrak::test
{
    namespace
    {
        // Every few frames the next of these, from a warmed-up frame on; while paused, a step key is held.
        constexpr eAction kSeeks[] = {eAction::SeekForward, eAction::SeekForward, eAction::SeekBack,
                                      eAction::SpeedUp,     eAction::SpeedUp,     eAction::SeekBack,
                                      eAction::SlowDown,    eAction::SlowDown,    eAction::SlowDown,
                                      eAction::SeekStart,   eAction::SpeedUp,     eAction::Pause,
                                      eAction::StepBack,    eAction::SeekForward, eAction::Pause};
        constexpr uint64_t kFramesBetweenSeeks = 20;
        constexpr uint64_t kSeekWarmUpFrames = 200;
        constexpr uint64_t kSeekCountedFrames = 3 * std::size(kSeeks) * kFramesBetweenSeeks;

        class cSeekingVantrel final : public cVantrel
        {
        public:
            void OnFrameInput() override
            {
                cVantrel::OnFrameInput();
                if (!count.has_value())
                {
                    return;
                }
                const uint64_t frame = frameCount - kSeekWarmUpFrames;
                if (frame % kFramesBetweenSeeks == 0)
                {
                    const eAction action = kSeeks[frame / kFramesBetweenSeeks % std::size(kSeeks)];
                    OnAction(static_cast<int32_t>(action), Input::eEvent::Pressed, this);
                }
                if (GetDuelScreen().GetSession().IsPaused())
                {
                    const eAction held = frame / 10 % 2 == 0 ? eAction::StepBack : eAction::FrameStep;
                    OnAction(static_cast<int32_t>(held), Input::eEvent::Held, this);
                    ++pausedFrames;
                }
            }

            void OnSubmitFrame(float systemSeconds, float secondsSinceLastStep) override
            {
                cVantrel::OnSubmitFrame(systemSeconds, secondsSinceLastStep);
                ++frameCount;
                if (frameCount == kSeekWarmUpFrames)
                {
                    count.emplace();
                }
                if (!count.has_value() || IsQuitRequested())
                {
                    return;
                }
                const cDuelSession& session = GetDuelScreen().GetSession();
                const uint32_t step = session.GetReplayPlayer().GetStepIndex();
                backFrames += step < lastStep ? 1 : 0;
                lastStep = step;
                fastestShift = std::max(fastestShift, session.GetSpeedShift());
                if (frameCount >= kSeekWarmUpFrames + kSeekCountedFrames)
                {
                    allocationCount = count->Stop();
                    RequestQuit();
                }
            }

            uint64_t frameCount = 0;
            uint64_t allocationCount = 0;
            uint64_t pausedFrames = 0;
            uint64_t backFrames = 0;  // frames that show an earlier step than the frame before
            uint32_t lastStep = 0;
            int32_t fastestShift = 0;
            std::optional<cAllocationCount> count;
        };
    }

    TEST(cGameFrameAllocations, FramesOfAReplaySeekingBackAndForthAndChangingSpeedAllocateNothing)
    {
        if (std::getenv("DISPLAY") == nullptr)
        {
            GTEST_SKIP() << "needs an X display";
        }
        cScopedWorkingDirectory directory;
        Logging::CleanUp();
        std::filesystem::create_directory_symlink(TEVRAK_DATA_DIR, "data");
        WriteWholeFile("settings.ini", "frameData = true\nmaxFrameRate = 60\n");
        // A minute of the demo.
        WriteWholeFile("watched.replay", "# vantrel replay 1\n# demo\n3599 LightAttack Pressed\n");

        cSeekingVantrel game;
        game.WatchReplay("watched.replay");
        EXPECT_EQ(Application::RunApplication(game, {nullptr, "", 0}), 0) << ReadWholeFile(Logging::kFileName);

        EXPECT_TRUE(ContainsInOrder(SplitLines(ReadWholeFile(Logging::kFileName)),
                                    {"Playing the replay \"watched.replay\" (3600 steps, the demo playing)"}));
        EXPECT_GT(game.backFrames, 6u) << "the replay was sought back";
        EXPECT_GT(game.pausedFrames, 0u);
        EXPECT_EQ(game.fastestShift, cDuelSession::kFastestSpeedShift);
        EXPECT_EQ(ReadWholeFile(Logging::kFileName).find("A text couldn't be submitted whole"), std::string::npos)
            << "the replay's speed and bar fit beside the frame data and the pause menu";
        EXPECT_EQ(game.allocationCount, 0u) << "over " << kSeekCountedFrames << " frames";
    }
}
