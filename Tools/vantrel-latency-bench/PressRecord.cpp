/*
 * Matches each presented frame with what the game said about it when submitting it, and from that
 * times the reaction to a key press. Submitted frames wait in a small ring until OnDrawn takes
 * them in order, and OnPresented then publishes the frame's state and wakes the presser. The
 * presser calls WaitUntilReady, StartPress and WaitForReaction in that order for each press. One
 * mutex guards the shared state, and one condition variable announces changes.
 */
#include "PressRecord.h"

#include <algorithm>
#include <utility>

namespace tevrak::bench
{
    cPressRecord::cPressRecord(const uint32_t frameCapacity)
    {
        m_drawMilliseconds.reserve(frameCapacity);
    }

    void cPressRecord::OnSubmitted(const sSubmittedFrame& frame)
    {
        std::lock_guard lock(m_mutex);
        // The counters only grow and their remainder picks the slot, so the fifth frame reuses
        // slot 0. Submitting must therefore stay at most four frames ahead of drawing.
        m_submitted[m_submittedCount++ % kQueueSize] = frame;
    }

    void cPressRecord::OnDrawn(const int frameHeight)
    {
        sProbeBox box;
        {
            std::lock_guard lock(m_mutex);
            m_drawn = m_submitted[m_drawnCount++ % kQueueSize];
            box = m_drawn.armBox;
        }
        StartReadingDrawnFrame(box, frameHeight);
    }

    void cPressRecord::OnPresented()
    {
        // The present has been asked for; the frame counts as presented once the copy queued behind its drawing
        // has been read too, since a present can return before the device has drawn the frame (Direct3D under
        // Wine does), and the picture cannot show before that.
        tProbePixels pixels;
        FinishReadingFrame(pixels);
        // Stamped before the lock is taken, so waiting for another thread does not count as
        // latency.
        const tClock::time_point presentedAt = tClock::now();
        const bool isArmShown = ShowsArm(pixels);
        std::lock_guard lock(m_mutex);
        // The first frame has no predecessor to measure from. Stopping at the reserved capacity
        // keeps push_back from reallocating in the middle of a run.
        if (m_lastPresentedAt != tClock::time_point{} && m_drawMilliseconds.size() < m_drawMilliseconds.capacity())
        {
            // With the last present at 100 ms and this one at 104, a frame submitted at 95 took 4
            // ms, but one submitted at 102 took only 2.
            m_drawMilliseconds.push_back(
                ToMilliseconds(presentedAt - std::max(m_lastPresentedAt, m_drawn.submittedAt)));
        }
        m_lastPresentedAt = presentedAt;
        m_armBox = m_drawn.armBox;
        m_isRoundOver = m_drawn.isRoundOver;
        // One frame that is not ready, or that still shows the arm from an earlier attack, starts
        // the count again.
        m_readyFramesInARow = m_drawn.isPlayerReady && !isArmShown ? m_readyFramesInARow + 1 : 0;
        if (m_isPressPending)
        {
            m_isPressDisturbed |= m_drawn.isDisturbing;
            if (isArmShown)
            {
                m_isPressPending = false;
                m_isShown = true;
                m_shownAt = presentedAt;
            }
        }
        m_changed.notify_all();
    }

    void cPressRecord::End()
    {
        std::lock_guard lock(m_mutex);
        m_isEnded = true;
        m_changed.notify_all();
    }

    eReadiness cPressRecord::WaitUntilReady()
    {
        std::unique_lock lock(m_mutex);
        // The end of the game is tested first here and below, so it wins over a finished round.
        m_changed.wait(lock, [this] {
            return m_isEnded || m_isRoundOver || m_readyFramesInARow >= kReadyFramesInARow;
        });
        return m_isEnded ? eReadiness::Ended : m_isRoundOver ? eReadiness::RoundOver : eReadiness::Ready;
    }

    bool cPressRecord::StartPress(tClock::time_point& pressedAt, sProbeBox& armBox)
    {
        std::lock_guard lock(m_mutex);
        // One ready frame is enough here, as the presser has paused since the full row was seen;
        // what matters is that the latest frame was still ready.
        if (m_readyFramesInARow == 0 || m_isEnded)
        {
            return false;
        }
        armBox = m_armBox;
        m_isPressPending = true;
        m_isPressDisturbed = false;
        m_isShown = false;
        m_pressedAt = tClock::now();
        pressedAt = m_pressedAt;
        return true;
    }

    eOutcome cPressRecord::WaitForReaction(const tClock::duration limit, double& latencyMs)
    {
        std::unique_lock lock(m_mutex);
        // The limit runs from the press, not from this call: after a key held for 80 ms, a 500 ms
        // limit leaves about 420. A reaction already shown returns at once.
        m_changed.wait_until(lock, m_pressedAt + limit, [this] { return m_isShown || m_isEnded; });
        m_isPressPending = false;
        // Tested before the shown flag, so a reaction that a hit delayed never enters the
        // latencies. latencyMs is written only for Shown.
        if (m_isPressDisturbed)
        {
            return eOutcome::Disturbed;
        }
        if (!m_isShown)
        {
            return eOutcome::Missed;
        }
        latencyMs = ToMilliseconds(m_shownAt - m_pressedAt);
        return eOutcome::Shown;
    }

    std::vector<double> cPressRecord::TakeDrawMilliseconds()
    {
        std::lock_guard lock(m_mutex);
        return std::move(m_drawMilliseconds);
    }
}
