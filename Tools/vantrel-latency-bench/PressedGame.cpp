/*
 * Lets the game submit its frame as usual, then describes that frame to the press record: whether
 * the player could react to a key, whether something is delaying a reaction, and where on the
 * picture the attacking arm would appear. The place is found by projecting a point near the player
 * through the scene's camera. The same hook polls the presser's flag, so the request to quit comes
 * from inside the game's own loop.
 */
#include "PressedGame.h"

#include <algorithm>

namespace tevrak::bench
{
    namespace
    {
        // The middle of the front of the arm the attack pose adds, from the fighter's middle.
        constexpr Graphics::sVector kArmFront{0.45f, 0.31f, 0.25f};
    }

    void cPressedGame::OnSubmitFrame(const float systemSeconds, const float secondsSinceLastStep)
    {
        cVantrel::OnSubmitFrame(systemSeconds, secondsSinceLastStep);
        const cDuelSession& session = GetDuelScreen().GetSession();
        const cDuel& duel = session.GetDuel();
        sSubmittedFrame frame;
        frame.armBox = FindArm();
        frame.isRoundOver =
            duel.state.player.state == ePlayerState::Dead || duel.state.enemy.state == eEnemyState::Dead;
        frame.isDisturbing = duel.state.player.hurtFlashTime > 0.0f || duel.state.player.state == ePlayerState::Hurt ||
                             duel.state.hitStopTime > 0.0f;
        // Built on the two flags above, so a ready frame is never also a disturbing one or the end
        // of a round.
        frame.isPlayerReady = !frame.isRoundOver && !frame.isDisturbing && !session.IsPaused() &&
                              duel.state.player.state == ePlayerState::Idle && duel.state.queue.empty();
        // Stamped last, so that projecting the arm is not counted as time spent drawing the frame.
        frame.submittedAt = tClock::now();
        m_record.OnSubmitted(frame);
        if (m_isPressingDone.load())
        {
            RequestQuit();
        }
    }

    sProbeBox cPressedGame::FindArm() const
    {
        using namespace Graphics;
        const sDuelScene& scene = GetDuelScreen().GetView().GetScene();
        const sCamera& camera = scene.camera;
        const sVector& at = scene.playerObject.motionState.position;
        // The offset is added along the world's axes, without turning it by the player's
        // orientation. The final 1 lets the matrices' translation apply.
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
                // The matrices are stored column by column, so the element at a row and column is
                // at column * 4 + row.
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
        // Dividing by the fourth component gives -1 to 1 across the picture; at a width of 1920,
        // 0.5 becomes 1.5 * 0.5 * 1920 = 1440.
        const int x = static_cast<int>((clip[0] / clip[3] + 1.0f) * 0.5f * resolutionWidth);
        // Pixel rows count downwards while clip space points up, hence the subtraction: at a
        // height of 1080, 0.5 becomes row 270.
        const int y = static_cast<int>((1.0f - clip[1] / clip[3]) * 0.5f * resolutionHeight);
        sProbeBox box;
        // Centres the box on the point, then moves it wholly inside the picture. The picture must
        // be at least as large as the box, or the clamp's bounds would cross.
        box.left = std::clamp(x - sProbeBox::kWidth / 2, 0, resolutionWidth - sProbeBox::kWidth);
        box.top = std::clamp(y - sProbeBox::kHeight / 2, 0, resolutionHeight - sProbeBox::kHeight);
        return box;
    }
}
