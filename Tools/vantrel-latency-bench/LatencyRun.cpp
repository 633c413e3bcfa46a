#include "LatencyRun.h"

#include "KeyInjector.h"
#include "PressRecord.h"

#include <Application/RunApplication.h>
#include <Game/cVantrel.h>
#include <Graphics/Graphics.h>

#include <algorithm>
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
        // After the player stands ready again: long enough that presses fall at every phase of the steps.
        constexpr int kLeastPauseMs = 150;
        constexpr int kMostPauseMs = 450;
        constexpr uint32_t kFrameCapacity = 100000;

        // The middle of the front of the arm the attack pose adds, from the fighter's middle.
        constexpr Graphics::sVector kArmFront{0.45f, 0.31f, 0.25f};

        class cPressedGame final : public cVantrel
        {
        public:
            cPressedGame(cPressRecord& record, const std::atomic<bool>& isPressingDone)
                : m_record(record), m_isPressingDone(isPressingDone)
            {
            }

            void OnSubmitFrame(const float systemSeconds, const float secondsSinceLastStep) override
            {
                cVantrel::OnSubmitFrame(systemSeconds, secondsSinceLastStep);
                sSubmittedFrame frame;
                frame.armBox = FindArm();
                frame.isRoundOver = duel.player.state == ePlayerState::Dead || duel.enemy.state == eEnemyState::Dead;
                frame.isDisturbing = duel.player.hurtFlashTime > 0.0f || duel.player.state == ePlayerState::Hurt ||
                                     duel.hitStopTime > 0.0f;
                frame.isPlayerReady = !frame.isRoundOver && !frame.isDisturbing && !isPaused &&
                                      duel.player.state == ePlayerState::Idle && duel.inputBuffer.GetQueue().empty();
                frame.submittedAt = tClock::now();
                m_record.OnSubmitted(frame);
                if (m_isPressingDone.load())
                {
                    isQuitRequested = true;
                }
            }

        private:
            // Where the game's camera shows the player's arm, as the frame's box of pixels around it.
            sProbeBox FindArm() const
            {
                using namespace Graphics;
                const sVector& at = playerObject.motionState.position;
                const float point[4] = {at.x + kArmFront.x, at.y + kArmFront.y, at.z + kArmFront.z, 1.0f};
                const sMatrix view = MakeWorldToCamera(MakeTransform(camera.motion.orientation, camera.motion.position));
                const sMatrix projection = MakePerspectiveProjection(
                    camera.fieldOfViewY, static_cast<float>(resolutionWidth) / static_cast<float>(resolutionHeight),
                    camera.nearDistance, camera.farDistance);
                float inCamera[4] = {};
                float clip[4] = {};
                for (int row = 0; row < 4; ++row)
                {
                    for (int column = 0; column < 4; ++column)
                    {
                        inCamera[row] += view[column * 4 + row] * point[column];
                    }
                }
                for (int row = 0; row < 4; ++row)
                {
                    for (int column = 0; column < 4; ++column)
                    {
                        clip[row] += projection[column * 4 + row] * inCamera[column];
                    }
                }
                const int x = static_cast<int>((clip[0] / clip[3] + 1.0f) * 0.5f * resolutionWidth);
                const int y = static_cast<int>((1.0f - clip[1] / clip[3]) * 0.5f * resolutionHeight);
                sProbeBox box;
                box.left = std::clamp(x - sProbeBox::kWidth / 2, 0, resolutionWidth - sProbeBox::kWidth);
                box.top = std::clamp(y - sProbeBox::kHeight / 2, 0, resolutionHeight - sProbeBox::kHeight);
                return box;
            }

            cPressRecord& m_record;
            const std::atomic<bool>& m_isPressingDone;
        };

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

        cResult Tap(cKeyInjector& keys, const char* const key)
        {
            if (const cResult result = keys.SendKey(key, true); result.IsFailure())
            {
                std::fprintf(stderr, "The key \"%s\" could not be pressed on the display\n", key);
                return result;
            }
            std::this_thread::sleep_for(kHoldTime);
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
                    if (Tap(keys, kRestartKey).IsFailure())
                    {
                        return;
                    }
                    std::this_thread::sleep_for(500ms);
                    continue;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs(random)));
                if (!record.StartPress())
                {
                    continue;
                }
                if (Tap(keys, kAttackKey).IsFailure())
                {
                    return;
                }
                double latency = 0.0;
                switch (record.WaitForReaction(kReactionLimit, latency))
                {
                case eOutcome::Shown:
                    run.latencyMilliseconds.push_back(latency);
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
        std::thread presser([&] {
            Press(options, record, run);
            isPressingDone.store(true);
        });
        sObserved observed{&record, &game};
        Graphics::SetFrameDrawnObserver(&OnFrameDrawn, &observed);
        Graphics::SetFramePresentedObserver(&OnFramePresented, &observed);
        const int exitCode = Application::RunApplication(game, {});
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
