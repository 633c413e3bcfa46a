/*
 * Follows each frame from submission to presentation and times a key press until the first
 * presented frame that shows the player's arm in the probed box. OnSubmitted queues what the
 * simulation knew of a frame, OnDrawn pairs it with the pixels, and OnPresented turns both into
 * readiness, drawing times and the reaction. The presser calls WaitUntilReady, StartPress and
 * WaitForReaction in that order; one mutex guards the shared state and m_changed wakes the waits.
 */
#include "PressRecord.h"

#include <algorithm>
#include <utility>

namespace tevrak::bench
{
    namespace
    {
        // The player's limbs are blue; nothing else of the scene is, around the arm.
        bool IsPlayerBlue(const sProbePixel& pixel)
        {
            // The sums are made as int, so they cannot wrap at 255. Red 40, green 60, blue 120
            // passes (over 90 and over 100); 80, 80, 120 does not.
            return pixel[2] > pixel[0] + 50 && pixel[2] > pixel[1] + 40;
        }

        double ToMilliseconds(const tClock::duration duration)
        {
            return std::chrono::duration<double, std::milli>(duration).count();
        }
    }

    cPressRecord::cPressRecord(const uint32_t frameCapacity)
    {
        m_drawMilliseconds.reserve(frameCapacity);
    }

    void cPressRecord::OnSubmitted(const sSubmittedFrame& frame)
    {
        std::lock_guard lock(m_mutex);
        m_submitted[m_submittedCount++ % kQueueSize] = frame;
    }

    void cPressRecord::OnDrawn(const int frameHeight)
    {
        sProbeBox box;
        {
            std::lock_guard lock(m_mutex);
            // Frames are paired by order alone, so each submitted frame must be drawn once, in
            // turn, and before kQueueSize newer ones overwrite its slot.
            m_drawn = m_submitted[m_drawnCount++ % kQueueSize];
            box = m_drawn.armBox;
        }
        tProbePixels pixels;
        // Read outside the lock, since reading pixels back can wait for the graphics card and
        // would hold up the other threads.
        ReadDrawnFrame(box, frameHeight, pixels);
        const auto bluePixels = std::count_if(pixels.begin(), pixels.end(), IsPlayerBlue);
        // Three quarters of the box must be blue: 108 of its 144 pixels.
        m_isArmShown = bluePixels * 4 >= static_cast<long>(pixels.size()) * 3;
    }

    void cPressRecord::OnPresented()
    {
        // Taken before the lock, so waiting for the mutex does not lengthen the measured times.
        const tClock::time_point now = tClock::now();
        std::lock_guard lock(m_mutex);
        if (m_lastPresentedAt != tClock::time_point{} && m_drawMilliseconds.size() < m_drawMilliseconds.capacity())
        {
            // Drawing starts at the later of the previous presentation and this frame's
            // submission. Presented at 100 ms, submitted at 104 and presented at 107 gives 3 ms;
            // submitted at 98 it gives 7.
            m_drawMilliseconds.push_back(ToMilliseconds(now - std::max(m_lastPresentedAt, m_drawn.submittedAt)));
        }
        m_lastPresentedAt = now;
        m_isRoundOver = m_drawn.isRoundOver;
        // One frame with the player not ready or the arm still out starts the count again.
        m_readyFramesInARow = m_drawn.isPlayerReady && !m_isArmShown ? m_readyFramesInARow + 1 : 0;
        if (m_isPressPending)
        {
            m_isPressDisturbed |= m_drawn.isDisturbing;
            if (m_isArmShown)
            {
                // Closes the press, so later frames with the arm still out do not move the time.
                m_isPressPending = false;
                m_isShown = true;
                m_shownAt = now;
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
        m_changed.wait(lock, [this] {
            return m_isEnded || m_isRoundOver || m_readyFramesInARow >= kReadyFramesInARow;
        });
        return m_isEnded ? eReadiness::Ended : m_isRoundOver ? eReadiness::RoundOver : eReadiness::Ready;
    }

    bool cPressRecord::StartPress()
    {
        std::lock_guard lock(m_mutex);
        // One ready frame is enough here, as the full row was already waited for before the pause.
        if (m_readyFramesInARow == 0 || m_isEnded)
        {
            return false;
        }
        m_isPressPending = true;
        m_isPressDisturbed = false;
        m_isShown = false;
        m_pressedAt = tClock::now();
        return true;
    }

    eOutcome cPressRecord::WaitForReaction(const tClock::duration limit, double& latencyMs)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_until(lock, m_pressedAt + limit, [this] { return m_isShown || m_isEnded; });
        // A picture that comes after the limit must not be taken as this press's reaction.
        m_isPressPending = false;
        // Checked first, so a disturbed press is left out even if its reaction was shown.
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
        // Empties the record, so take the times once, after the last frame.
        return std::move(m_drawMilliseconds);
    }
}
