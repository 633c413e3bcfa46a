#include "LatencyRun.h"

#include "KeyInjector.h"
#include "PressRecord.h"
#include "PressedGame.h"
#include "ScreenWatch.h"
#include "StartupArguments.h"

#include <Application/RunApplication.h>
#include <Game/cVantrel.h>
#include <Graphics/Graphics.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <thread>

namespace tevrak::bench
{
    namespace
    {
        using namespace std::chrono_literals;

        // Layout A's light attack and restart.
        constexpr const char* kAttackKey = "j";
        constexpr const char* kRestartKey = "r";
        // A tap as a player makes it; the reaction is looked for from the moment the key goes down.
        constexpr auto kHoldTime = 80ms;
        constexpr auto kReactionLimit = 500ms;
        // How often the window's pixels are read while the attack key is held: often enough to time the picture
        // to a fraction of a millisecond, seldom enough to leave the game and the display their processor time.
        constexpr auto kScreenReadPeriod = 500us;
        // After the player stands ready again: long enough that presses fall at every phase of the steps.
        constexpr int kLeastPauseMs = 150;
        constexpr int kMostPauseMs = 450;
        // Room for the drawing times, reserved up front so that storing one never allocates
        // between frames; at 60 frames a second it lasts almost 28 minutes. Later frames are not
        // stored.
        constexpr uint32_t kFrameCapacity = 100000;

        // What the observers are given as userData. It owns neither object; both must outlive the
        // observers' registration.
        struct sObserved
        {
            cPressRecord* record;
            const cVantrel* game;
        };

        void OnFrameDrawn(void* const userData)
        {
            const sObserved& observed = *static_cast<const sObserved*>(userData);
            observed.record->OnDrawn(observed.game->resolutionHeight);
        }

        void OnFramePresented(void* const userData)
        {
            static_cast<const sObserved*>(userData)->record->OnPresented();
        }

        // Where and when to look for the arm in the window while a press's key is held, and what was seen.
        struct sScreenLook
        {
            cScreenWatch* screen = nullptr;
            sProbeBox armBox{};
            tClock::time_point pressedAt{};
            bool isSeen = false;
            double latencyMs = 0.0;
        };

        // Reads the arm's box in the window until it shows the attack or the key is to be let go.
        void WatchForArm(sScreenLook& look, const tClock::time_point releaseAt)
        {
            tProbePixels pixels;
            while (tClock::now() < releaseAt)
            {
                if (look.screen->Read(look.armBox, pixels) && ShowsArm(pixels))
                {
                    look.isSeen = true;
                    look.latencyMs = ToMilliseconds(tClock::now() - look.pressedAt);
                    return;
                }
                std::this_thread::sleep_for(kScreenReadPeriod);
            }
        }

        // Holds the key as a tap does; while it is held, watches the window for the arm when there is a look.
        cResult Tap(cKeyInjector& keys, const char* const key, sScreenLook* const look)
        {
            if (const cResult result = keys.SendKey(key, true); result.IsFailure())
            {
                std::fprintf(stderr, "The key \"%s\" could not be pressed on the display\n", key);
                return result;
            }
            const tClock::time_point releaseAt = tClock::now() + kHoldTime;
            if (look != nullptr)
            {
                WatchForArm(*look, releaseAt);
            }
            std::this_thread::sleep_until(releaseAt);
            return keys.SendKey(key, false);
        }

        // The presser's thread: focuses the game's window once it shows frames, then presses until enough
        // reactions were seen, restarting rounds that end.
        void Press(const sLatencyOptions& options, cPressRecord& record, sLatencyRun& run)
        {
            cKeyInjector keys;
            if (keys.Open().IsFailure() || record.WaitUntilReady() == eReadiness::Ended)
            {
                return;
            }
            bool isFocused = false;
            for (int attempt = 0; attempt < 50 && !isFocused; ++attempt)
            {
                isFocused = keys.FocusWindow("Vantrel").IsSuccess();
                std::this_thread::sleep_for(100ms);
            }
            if (!isFocused)
            {
                std::fprintf(stderr, "The game's window was not found on the display\n");
                return;
            }
            cScreenWatch screen;
            if (screen.Open(keys.GetWindow()).IsFailure())
            {
                return;
            }
            std::mt19937 random(options.seed);
            std::uniform_int_distribution<int> pauseMs(kLeastPauseMs, kMostPauseMs);
            const uint32_t attemptLimit = options.presses * 4;
            for (uint32_t attempt = 0; attempt < attemptLimit && run.latencyMilliseconds.size() < options.presses;
                 ++attempt)
            {
                const eReadiness readiness = record.WaitUntilReady();
                if (readiness == eReadiness::Ended)
                {
                    return;
                }
                if (readiness == eReadiness::RoundOver)
                {
                    if (Tap(keys, kRestartKey, nullptr).IsFailure())
                    {
                        return;
                    }
                    std::this_thread::sleep_for(500ms);
                    continue;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs(random)));
                sScreenLook look;
                look.screen = &screen;
                if (!record.StartPress(look.pressedAt, look.armBox))
                {
                    continue;
                }
                if (Tap(keys, kAttackKey, &look).IsFailure())
                {
                    return;
                }
                double latency = 0.0;
                switch (record.WaitForReaction(kReactionLimit, latency))
                {
                case eOutcome::Shown:
                    run.latencyMilliseconds.push_back(latency);
                    if (look.isSeen)
                    {
                        run.screenLatencyMilliseconds.push_back(look.latencyMs);
                    }
                    else
                    {
                        ++run.unseenOnScreen;
                    }
                    break;
                case eOutcome::Disturbed:
                    ++run.disturbedPresses;
                    break;
                case eOutcome::Missed:
                    ++run.missedPresses;
                    break;
                }
            }
        }
    }

    bool RunLatency(const sLatencyOptions& options, sLatencyRun& run)
    {
        cPressRecord record(kFrameCapacity);
        std::atomic<bool> isPressingDone{false};
        cPressedGame game(record, isPressingDone);
        run.latencyMilliseconds.reserve(options.presses);
        run.screenLatencyMilliseconds.reserve(options.presses);
        std::thread presser([&] {
            Press(options, record, run);
            isPressingDone.store(true);
        });
        sObserved observed{&record, &game};
        Graphics::SetFrameDrawnObserver(&OnFrameDrawn, &observed);
        Graphics::SetFramePresentedObserver(&OnFramePresented, &observed);
        const int exitCode = Application::RunApplication(game, GetStartupArguments());
        Graphics::SetFrameDrawnObserver(nullptr, nullptr);
        Graphics::SetFramePresentedObserver(nullptr, nullptr);
        record.End();
        presser.join();

        run.drawMilliseconds = record.TakeDrawMilliseconds();
        run.maxFrameRate = game.maxFrameRate;
        run.width = game.resolutionWidth;
        run.height = game.resolutionHeight;
        if (exitCode != 0 || run.latencyMilliseconds.size() < options.presses)
        {
            std::fprintf(stderr,
                         "The game ended with exit code %d after %zu of %u reactions (%u presses not shown, %u "
                         "disturbed; see tevrak.log)\n",
                         exitCode, run.latencyMilliseconds.size(), options.presses, run.missedPresses,
                         run.disturbedPresses);
            return false;
        }
        return true;
    }
}
