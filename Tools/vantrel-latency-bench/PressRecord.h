#pragma once

#include "FrameProbe.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace tevrak::bench
{
    using tClock = std::chrono::steady_clock;

    inline double ToMilliseconds(const tClock::duration duration)
    {
        return std::chrono::duration<double, std::milli>(duration).count();
    }

    // What the game submitted with a frame, for the frame's probe and for the presser.
    struct sSubmittedFrame
    {
        tClock::time_point submittedAt;
        sProbeBox armBox;           // where the player's arm shows when it attacks
        bool isPlayerReady = false;  // standing unhurt in a round that goes on, nothing queued, not frozen
        bool isDisturbing = false;   // the player was hit or the duel frozen: a press now shows late for that
        bool isRoundOver = false;
    };

    enum class eReadiness { Ready, RoundOver, Ended };
    enum class eOutcome { Shown, Disturbed, Missed };

    // The three threads' meeting point: the loop thread tells what it submitted, the main thread what each frame
    // showed when it was presented, and the presser waits for the right moments and for the reactions.
    class cPressRecord
    {
    public:
        explicit cPressRecord(uint32_t frameCapacity);

        // Loop thread, right after each frame is submitted.
        void OnSubmitted(const sSubmittedFrame& frame);
        // Main thread: frames are drawn and presented in the order they were submitted, each once.
        void OnDrawn(int frameHeight);
        void OnPresented();
        // Once the game has ended: every wait returns.
        void End();

        // Waits until the player has stood ready for a few frames in a row, or a round is over.
        eReadiness WaitUntilReady();
        // Stamps a press about to be made, and tells when and where the arm will show; false when the player is
        // no longer ready.
        bool StartPress(tClock::time_point& pressedAt, sProbeBox& armBox);
        // Waits for the first presented frame that shows the press, at most the time limit from the press.
        eOutcome WaitForReaction(tClock::duration limit, double& latencyMs);

        // Each frame's time from the moment the main thread could start drawing it to its presentation.
        std::vector<double> TakeDrawMilliseconds();

    private:
        static constexpr uint32_t kQueueSize = 4;
        static constexpr uint32_t kReadyFramesInARow = 6;

        std::mutex m_mutex;
        std::condition_variable m_changed;
        std::array<sSubmittedFrame, kQueueSize> m_submitted;
        uint64_t m_submittedCount = 0;
        uint64_t m_drawnCount = 0;
        sSubmittedFrame m_drawn;
        sProbeBox m_armBox;
        tClock::time_point m_lastPresentedAt;
        uint32_t m_readyFramesInARow = 0;
        bool m_isRoundOver = false;
        bool m_isEnded = false;

        bool m_isPressPending = false;
        bool m_isPressDisturbed = false;
        tClock::time_point m_pressedAt;
        tClock::time_point m_shownAt;
        bool m_isShown = false;

        std::vector<double> m_drawMilliseconds;
    };
}
