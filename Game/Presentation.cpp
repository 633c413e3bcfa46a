/*
 * Shows the duel from its state without changing that state. Update comes first: it picks the
 * fighters' meshes, has PlaceFighters set their positions and turns, and fills in the spark, the
 * health pips and the icons of queued inputs. Submit then hands the camera and the objects in
 * m_scene to the renderer, relying on what the last Update left there. The helpers at the top
 * choose meshes and build the quaternions for the turns.
 */
#include "cDuelView.h"

#include "DuelTuning.h"
#include "cDuelSession.h"

#include <Graphics/Graphics.h>

#include <algorithm>
#include <cmath>

namespace tevrak
{
    namespace
    {
        using Graphics::sQuaternion;
        using Graphics::sVector;

        constexpr float kRadiansPerDegree = 0.017453292f;
        constexpr float kFighterHeight = 0.75f;  // a standing fighter's middle above the floor
        constexpr float kDeadHeight = 0.55f;
        constexpr float kDeadTurn = 75.0f;
        constexpr float kDodgeMeshTime = 0.25f;  // the dodge pose shows while the player cannot be hit
        // Comes to -15 degrees per unit of lunge: the heavy attack's furthest lunge of 0.78 leans
        // the player 11.7 degrees toward the enemy, and its draw-back of -0.195 about 2.9 degrees
        // away.
        constexpr float kHeavyLeanPerLunge = -12.0f / 0.8f;
        // Equal to the jump's duration in Player.cpp. If the two differ, the turn is cut off at
        // landing or finished early.
        constexpr float kJumpTurnTime = 0.6f;
        constexpr float kSparkDepth = 0.6f;  // in front of the fighters
        constexpr float kSparkSpinSpeed = 12.0f;
        // About 1/√3, so that three equal components make an axis of unit length, as a rotation
        // quaternion needs.
        constexpr float kSparkAxisComponent = 0.577f;

        // A turn by degrees about z: positive tips the top toward -x.
        sQuaternion TurnAboutZ(const float degrees)
        {
            // A rotation quaternion holds half the angle: a turn of 75 degrees uses the cosine and
            // sine of 37.5.
            const float half = degrees * kRadiansPerDegree * 0.5f;
            return {std::cos(half), 0.0f, 0.0f, std::sin(half)};
        }

        // The Hamilton product a * b: b is applied first.
        sQuaternion Multiply(const sQuaternion& a, const sQuaternion& b)
        {
            return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
                    a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                    a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                    a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
        }

        // The enemy faces the player: half a turn about y.
        sQuaternion EnemyFacing()
        {
            const float half = 180.0f * kRadiansPerDegree * 0.5f;
            return {std::cos(half), 0.0f, std::sin(half), 0.0f};
        }

        Scene::eMesh PlayerMesh(const sPlayerFighter& player)
        {
            // The flash goes before the state, so a fighter hit while attacking, or by the last
            // blow, shows the hurt mesh until the flash is over.
            if (player.hurtFlashTime > 0.0f)
            {
                return Scene::PlayerHurt;
            }
            switch (player.state)
            {
            case ePlayerState::Dead:
                return Scene::Dead;
            case ePlayerState::LightAttack:
            case ePlayerState::HeavyAttack:
                return Scene::PlayerAttack;
            case ePlayerState::Dodge:
                return player.stateTime < kDodgeMeshTime ? Scene::PlayerDodge : Scene::PlayerStanding;
            default:
                return Scene::PlayerStanding;
            }
        }

        // During a windup the standing pose flashes, 6 times a second at first and 42 at the end.
        bool IsWindupBlinkOn(const sEnemyFighter& enemy)
        {
            const float t = enemy.stateTime;
            // The blink rate is the slope of this curve, 36 · t / windupDuration + 6, which is 6
            // at the start and 42 at the end. Multiplying a growing rate by t instead would make
            // the blinks speed up too much. The duration must not be zero.
            const float cycles = (18.0f * t / enemy.windupDuration + 6.0f) * t;
            // On for the last 30 percent of each cycle. In a windup of 1 s, t = 0.1 gives 0.78
            // cycles, which is on, and t = 0.5 gives 7.5, which is off.
            return cycles - std::floor(cycles) > 0.7f;
        }

        Scene::eMesh EnemyMesh(const sEnemyFighter& enemy)
        {
            if (enemy.hurtFlashTime > 0.0f)
            {
                return Scene::EnemyHurt;
            }
            switch (enemy.state)
            {
            case eEnemyState::Dead:
                return Scene::Dead;
            case eEnemyState::Windup:
                return IsWindupBlinkOn(enemy) ? Scene::EnemyStanding : Scene::EnemyWindup;
            case eEnemyState::Strike:
                return Scene::EnemyStrike;
            default:
                return Scene::EnemyStanding;
            }
        }
    }

    // Sets where the fighters and their shadows are drawn. States without a case of their own keep
    // the standing height and a default quaternion. The shadows follow along x but stay on the
    // floor, also during a jump.
    void cDuelView::PlaceFighters(const cDuel& duel)
    {
        sDuelScene& scene = m_scene;
        float height = duel.state.player.jumpHeight + kFighterHeight;
        sQuaternion turn;
        switch (duel.state.player.state)
        {
        case ePlayerState::Dead:
            turn = TurnAboutZ(kDeadTurn);
            height = kDeadHeight;
            break;
        case ePlayerState::HeavyAttack:
            turn = TurnAboutZ(duel.state.player.lunge * kHeavyLeanPerLunge);
            break;
        case ePlayerState::Jump:
            // One full turn backward, away from the enemy. It ends at 360 degrees, which looks the
            // same as no turn, so the change to the idle pose doesn't show.
            turn = TurnAboutZ(Duel::Smoothstep(duel.state.player.stateTime / kJumpTurnTime) * 360.0f);
            break;
        default:
            break;
        }
        // The lunge is added for drawing only; the duel's own x stays where it is, so the fighter
        // comes back to it as the lunge fades.
        const float playerX = duel.state.player.x + duel.state.player.lunge;
        scene.playerObject.motionState.position = {playerX, height, 0.0f};
        scene.playerObject.motionState.orientation = turn;
        scene.playerShadowObject.motionState.position = {playerX, 0.0f, 0.0f};

        height = kFighterHeight;
        sQuaternion tilt;
        if (duel.state.enemy.state == eEnemyState::Dead)
        {
            // The opposite sign to the player's, so that each fighter falls away from the other.
            tilt = TurnAboutZ(-kDeadTurn);
            height = kDeadHeight;
        }
        else if (duel.state.enemy.state == eEnemyState::Hurt)
        {
            // A recoil that straightens out; a heavy hit throws it back further and for longer.
            const float duration = duel.state.enemy.stateFlag ? 0.6f : 0.25f;
            const float angle = duel.state.enemy.stateFlag ? -25.0f : -10.0f;
            // Starts at the full angle, 25 degrees after a heavy hit or 10 after a light one, and
            // eases to upright. The angles are negative because the enemy tips toward +x, away
            // from the player.
            tilt = TurnAboutZ((1.0f - Duel::Smoothstep(duel.state.enemy.stateTime / duration)) * angle);
        }
        const float enemyX = duel.state.enemy.x + duel.state.enemy.lunge;
        scene.enemyObject.motionState.position = {enemyX, height, 0.0f};
        // The facing is applied first and the tilt after it, about the world's z axis. In the
        // other order the half turn would mirror the tilt, and the enemy would lean toward the
        // player.
        scene.enemyObject.motionState.orientation = Multiply(tilt, EnemyFacing());
        scene.enemyShadowObject.motionState.position = {enemyX, 0.0f, 0.0f};
    }

    void cDuelView::Update(const cDuelSession& session)
    {
        const cDuel& duel = session.GetDuel();
        sDuelScene& scene = m_scene;
        ShowMesh(scene.playerObject, PlayerMesh(duel.state.player));
        ShowMesh(scene.enemyObject, EnemyMesh(duel.state.enemy));
        PlaceFighters(duel);

        scene.sparkObject.motionState.position = {duel.state.sparkX, duel.state.sparkY, kSparkDepth};
        // The spark spins at 12 radians a second on the duel's clock, about one turn in 0.52 s. It
        // is placed in every Update, shown or not, as Submit decides whether to draw it.
        const float half = duel.state.clock * kSparkSpinSpeed * 0.5f;
        const float axis = kSparkAxisComponent * std::sin(half);
        scene.sparkObject.motionState.orientation = {std::cos(half), axis, axis, axis};

        for (int32_t i = 0; i < 5; ++i)
        {
            // A health of 3 fills the first three pips and leaves the other two empty.
            ShowMesh(scene.playerPipObjects[i], i < duel.state.player.health ? Scene::PipPlayer : Scene::PipEmpty);
        }
        for (int32_t i = 0; i < 12; ++i)
        {
            ShowMesh(scene.enemyPipObjects[i], i < duel.state.enemy.health ? Scene::PipEnemy : Scene::PipEmpty);
        }

        const auto& queue = duel.state.queue;
        // At most the first four queued inputs get an icon, and Submit uses the same count, so
        // icon objects beyond it may keep an old mesh without being drawn.
        scene.visibleSlotIconCount = std::min<uint64_t>(queue.size(), 4);
        for (uint64_t i = 0; i < scene.visibleSlotIconCount; ++i)
        {
            const uint8_t input = queue[i].input;
            // Any input that isn't one of the three compared here gets the jump icon.
            const Scene::eMesh icon = input == duel.lightAttackInput   ? Scene::SlotLight
                                      : input == duel.heavyAttackInput ? Scene::SlotHeavy
                                      : input == duel.dodgeInput       ? Scene::SlotDodge
                                                                  : Scene::SlotJump;
            ShowMesh(scene.slotIconObjects[i], icon);
        }
    }

    void cDuelView::Submit(const cDuelSession& session, const sScreenFrame& frame)
    {
        const sDuelScene& scene = m_scene;
        Graphics::sRenderData& renderData = Graphics::GetRenderDataBeingSubmitted();
        renderData.clearColor = {0.07f, 0.08f, 0.13f};

        const sCamera& camera = scene.camera;
        // Nothing is predicted ahead here: the camera, like the objects below, is asked for zero
        // time, so the frame shows what the last Update set.
        const Graphics::sMatrix cameraToWorld =
            Graphics::MakeTransform(camera.motion.PredictOrientation(0.0f), camera.motion.PredictPosition(0.0f));
        renderData.frameConstants.worldToCamera = Graphics::MakeWorldToCamera(cameraToWorld);
        renderData.frameConstants.cameraToProjected = Graphics::MakePerspectiveProjection(
            camera.fieldOfViewY, frame.aspectRatio, camera.nearDistance, camera.farDistance);

        scene.floorObject.Submit(0.0f);
        for (const Graphics::sRenderObject& pillar : scene.pillarObjects)
        {
            pillar.Submit(0.0f);
        }
        scene.playerShadowObject.Submit(0.0f);
        scene.enemyShadowObject.Submit(0.0f);
        scene.playerObject.Submit(0.0f);
        scene.enemyObject.Submit(0.0f);
        // The spark has a position even when no hit is recent, so the time left is what decides
        // whether it is drawn.
        if (session.GetDuel().state.sparkTime > 0.0f)
        {
            scene.sparkObject.Submit(0.0f);
        }
        for (const Graphics::sRenderObject& pip : scene.playerPipObjects)
        {
            pip.Submit(0.0f);
        }
        for (const Graphics::sRenderObject& pip : scene.enemyPipObjects)
        {
            pip.Submit(0.0f);
        }
        for (const Graphics::sRenderObject& slotFrame : scene.slotFrameObjects)
        {
            slotFrame.Submit(0.0f);
        }
        for (uint64_t i = 0; i < scene.visibleSlotIconCount; ++i)
        {
            scene.slotIconObjects[i].Submit(0.0f);
        }
        SubmitText(session, frame);
    }
}
