/*
 * Puts the duel's text on the screen for a frame: score, notice, round result, pause, layout, demo
 * mark, frame data and replay progress. SubmitText reads the session and the duel without changing
 * them, formats into the view's own buffers and submits each line to the font with a placement.
 * The middle lines share a running top that moves down past each line shown, so the pause text
 * takes the result's place when there is no result.
 */
#include "cDuelView.h"

#include "FrameDataText.h"
#include "cDuelSession.h"

#include <cstdio>
#include <iterator>

namespace tevrak
{
    namespace
    {
        using Graphics::eTextAlignment;
        using Graphics::sTextPlacement;

        // Heights are fractions of the frame's height (2 units from bottom to top); the HUD's pips and slots
        // keep the top corners, the fighters the middle.
        constexpr float kScoreHeight = 0.055f;
        constexpr float kResultHeight = 0.09f;
        constexpr float kPausedHeight = 0.08f;
        constexpr float kHintHeight = 0.04f;
        constexpr float kMiddleTop = 0.56f;  // the frame's top is 1
        constexpr float kGap = 0.02f;
        constexpr float kCornerHeight = 0.04f;
        constexpr float kFrameDataHeight = 0.036f;
        constexpr float kProgressHeight = 0.025f;
        constexpr float kStateNoticeTop = 0.84f;  // below the score, between the HUD's corners
        constexpr float kStateNoticeHeight = 0.045f;

        // By the speed's shift from kSlowestSpeedShift.
        constexpr const char* kSpeedTexts[] = {"Replay 1/4x", "Replay 1/2x", "Replay 1x", "Replay 2x", "Replay 4x"};
        // One text for each shift from the slowest to the fastest, as SubmitReplayText indexes the
        // table without a check.
        static_assert(std::size(kSpeedTexts) == cDuelSession::kFastestSpeedShift - cDuelSession::kSlowestSpeedShift + 1);
    }

    void cDuelView::SubmitText(const cDuelSession& session, const sScreenFrame& frame)
    {
        const Graphics::cFont& font = m_font;
        // Without a font there is nothing to draw with, and the duel goes on without text.
        if (!font.IsLoaded())
        {
            return;
        }
        // Adds the frame's aspect ratio to every placement, so the calls below give only position,
        // height and alignment.
        const auto place = [&frame](float x, float y, float height, eTextAlignment alignment) {
            return sTextPlacement{x, y, height, frame.aspectRatio, alignment};
        };
        const cDuel& duel = session.GetDuel();

        std::snprintf(m_scoreText, sizeof(m_scoreText), "You %d - %d Enemy", duel.state.playerRoundWins,
                      duel.state.enemyRoundWins);
        font.Submit(m_scoreText, place(0.0f, 0.97f, kScoreHeight, eTextAlignment::Center));
        // An empty notice means there is none to show.
        if (const char* const notice = session.GetStateNotice(); notice[0] != '\0')
        {
            font.Submit(notice, place(0.0f, kStateNoticeTop, kStateNoticeHeight, eTextAlignment::Center));
        }

        // The round's result and the pause stack below the HUD's slots, clear of the fighters' heads.
        float top = kMiddleTop;
        // The enemy is tested first, so if both fighters are dead the text is "YOU WIN".
        const char* const result = duel.state.enemy.state == eEnemyState::Dead    ? "YOU WIN"
                                   : duel.state.player.state == ePlayerState::Dead ? "YOU LOSE"
                                                                             : nullptr;
        if (result != nullptr)
        {
            font.Submit(result, place(0.0f, top, kResultHeight, eTextAlignment::Center));
            // Heights are fractions of a frame 2 units tall, so a line takes twice its height:
            // 0.56 - 2 * 0.09 - 0.02 leaves the hint at 0.36.
            top -= 2.0f * kResultHeight + kGap;
            font.Submit("R: restart", place(0.0f, top, kHintHeight, eTextAlignment::Center));
            // Leaves a double gap before the pause text: 0.36 - 2 * 0.04 - 2 * 0.02 = 0.24.
            top -= 2.0f * kHintHeight + 2.0f * kGap;
        }
        if (session.IsPaused())
        {
            font.Submit("PAUSED", place(0.0f, top, kPausedHeight, eTextAlignment::Center));
            // Below a result the pause hint lands at 0.24 - 2 * 0.08 - 0.02 = 0.06, and without
            // one at 0.38.
            top -= 2.0f * kPausedHeight + kGap;
            font.Submit("P: resume   Period: one step", place(0.0f, top, kHintHeight, eTextAlignment::Center));
        }

        font.Submit(frame.isLayoutB ? "Layout B" : "Layout A", place(0.97f, -0.9f, kCornerHeight, eTextAlignment::Right));
        if (duel.isDemoMode)
        {
            font.Submit("DEMO", place(-0.97f, -0.9f, kCornerHeight, eTextAlignment::Left));
        }
        if (session.IsFrameDataShown())
        {
            WriteFrameDataText(m_frameDataText, sizeof(m_frameDataText), duel);
            font.Submit(m_frameDataText, place(-0.97f, -0.45f, kFrameDataHeight, eTextAlignment::Left));
        }
        if (session.IsPlayingReplay())
        {
            SubmitReplayText(session, frame);
        }
    }

    void cDuelView::SubmitReplayText(const cDuelSession& session, const sScreenFrame& frame)
    {
        const cReplayPlayer& player = session.GetReplayPlayer();
        const uint64_t stepCount = player.GetReplay().stepCount;
        // A replay of no steps shows a full bar, which also avoids dividing by zero. Otherwise the
        // division rounds down, so the last cell fills only when the last step has been played.
        const uint64_t filled = stepCount == 0 ? kProgressCells : player.GetStepIndex() * kProgressCells / stepCount;
        for (uint32_t cell = 0; cell < kProgressCells; ++cell)
        {
            m_progressText[cell] = cell < filled ? '=' : '-';
        }
        // The terminator goes after the last cell, so the buffer needs one character more than
        // kProgressCells.
        m_progressText[kProgressCells] = '\0';
        // The shift counts from kSlowestSpeedShift, so the slowest speed gives index 0, "Replay
        // 1/4x", and two shifts above it give "Replay 1x".
        const auto speed = static_cast<size_t>(session.GetSpeedShift() - cDuelSession::kSlowestSpeedShift);
        m_font.Submit(kSpeedTexts[speed], {0.0f, -0.74f, kCornerHeight, frame.aspectRatio, eTextAlignment::Center});
        m_font.Submit(m_progressText, {0.0f, -0.83f, kProgressHeight, frame.aspectRatio, eTextAlignment::Center});
    }
}
