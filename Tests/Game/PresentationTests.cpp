// What the scene shows for the duel's state, and the frame the game submits, without a device: the meshes and
// the effect here are never loaded, so they only tell the scene objects apart.

#include "DuelFixture.h"

#include <Graphics/FrameHandOver.h>
#include <Graphics/Graphics.h>
#include <Graphics/cEffect.h>
#include <Graphics/cMesh.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        using Graphics::sMatrix;
        using Graphics::sRenderObject;
        using Graphics::sVector;

        constexpr float kRadiansPerDegree = 0.017453292f;

        // Where a transform takes a direction (no translation).
        sVector Turn(const sMatrix& m, const sVector& v)
        {
            // The matrix is stored by columns: elements 0 to 2 are where the x axis goes, 4 to 6
            // the y axis and 8 to 10 the z axis. The position, in 12 to 14, is left out.
            return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                    m[2] * v.x + m[6] * v.y + m[10] * v.z};
        }

        // Built from the object's motion state as it stands, so a test can look at a pose without
        // submitting a frame.
        sMatrix TransformOf(const sRenderObject& object)
        {
            return Graphics::MakeTransform(object.motionState.orientation, object.motionState.position);
        }

        // Each scene object shows one of 21 distinct meshes with the one effect, as the scene set-up leaves them,
        // seen from the game's camera position.
        class cPresentationTest : public cGameTest
        {
        protected:
            void SetUp() override
            {
                Logging::CleanUp();
                LoadData(Inputs(), QueueCapacity(), QueueCapacity() > 4);
                Graphics::cMesh* meshes[Scene::kMeshCount];
                for (Graphics::cMesh*& mesh : meshes)
                {
                    mesh = new Graphics::cMesh();
                }
                // Where the game's camera stands, upright.
                sCamera camera;
                camera.motion.position = {0.0f, 2.4f, 9.0f};
                screen.GetView().SetUp(meshes, new Graphics::cEffect(), camera);
                screen.UpdateView();
            }

            virtual uint8_t QueueCapacity() const { return 4; }

            const sDuelScene& scene = screen.GetView().GetScene();

            void TearDown() override
            {
                Graphics::ReleaseDrawCallsOfBothBuffers();
                screen.GetView().Release();
                cGameTest::TearDown();
            }

            // The number of the mesh the object shows, or -1.
            int MeshOf(const Graphics::cMesh* mesh) const
            {
                for (int i = 0; i < static_cast<int>(Scene::kMeshCount); ++i)
                {
                    if (scene.meshes[i] == mesh)
                    {
                        return i;
                    }
                }
                return -1;
            }
            int MeshOf(const sRenderObject& object) const { return MeshOf(object.GetMesh()); }

            // Submits a frame and gives the mesh numbers of its draw calls in order; the draw calls are let go.
            std::vector<int> SubmittedMeshes(float systemSeconds = 0.0f, float sinceStep = 0.0f)
            {
                Graphics::sRenderData& data = Graphics::GetRenderDataBeingSubmitted();
                Graphics::ReleaseDrawCalls(data);
                game.OnSubmitFrame(systemSeconds, sinceStep);
                std::vector<int> numbers;
                for (uint32_t i = 0; i < data.drawCallCount; ++i)
                {
                    numbers.push_back(MeshOf(data.drawCalls[i].mesh));
                    EXPECT_EQ(data.drawCalls[i].effect, scene.effect);
                }
                return numbers;
            }
        };

        void ExpectNear(const sVector& actual, const sVector& expected, const std::string& what)
        {
            EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
            EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
            EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
        }
    }

    TEST_F(cPresentationTest, EachFighterShowsThePoseMeshOfItsStateAndTheHurtFlashOverAnyOther)
    {
        struct sPlayerCase
        {
            ePlayerState state;
            float stateTime;
            float hurtFlashTime;
            int mesh;
        };
        const sPlayerCase playerCases[] = {
            {ePlayerState::Idle, 0.0f, 0.0f, 12}, {ePlayerState::Jump, 0.2f, 0.0f, 12},
            {ePlayerState::Hurt, 0.1f, 0.0f, 12}, {ePlayerState::LightAttack, 0.1f, 0.0f, 13},
            {ePlayerState::HeavyAttack, 0.3f, 0.0f, 13}, {ePlayerState::Dodge, 0.24f, 0.0f, 14},
            {ePlayerState::Dodge, 0.25f, 0.0f, 12}, {ePlayerState::Dead, 1.0f, 0.0f, 20},
            {ePlayerState::LightAttack, 0.1f, 0.05f, 15}, {ePlayerState::Dead, 0.0f, 0.1f, 15},
        };
        for (const sPlayerCase& c : playerCases)
        {
            duel.state.player.state = c.state;
            duel.state.player.stateTime = c.stateTime;
            duel.state.player.hurtFlashTime = c.hurtFlashTime;
            screen.UpdateView();
            EXPECT_EQ(MeshOf(scene.playerObject), c.mesh)
                << GetStateName(c.state) << " at " << c.stateTime << ", flash " << c.hurtFlashTime;
        }

        struct sEnemyCase
        {
            eEnemyState state;
            float stateTime;
            float hurtFlashTime;
            int mesh;
        };
        // With a windup of 0.6 s the standing pose blinks in where (18 t / 0.6 + 6) t has a fraction above 0.7.
        const sEnemyCase enemyCases[] = {
            {eEnemyState::Idle, 0.0f, 0.0f, 16}, {eEnemyState::Recover, 0.1f, 0.0f, 16},
            {eEnemyState::Hurt, 0.1f, 0.0f, 16}, {eEnemyState::Windup, 0.0f, 0.0f, 17},
            {eEnemyState::Windup, 0.15f, 0.0f, 17}, {eEnemyState::Windup, 0.16f, 0.0f, 16},
            {eEnemyState::Strike, 0.05f, 0.0f, 18}, {eEnemyState::Dead, 0.0f, 0.0f, 20},
            {eEnemyState::Dead, 0.0f, 0.1f, 19}, {eEnemyState::Windup, 0.16f, 0.1f, 19},
        };
        duel.state.enemy.windupDuration = 0.6f;
        for (const sEnemyCase& c : enemyCases)
        {
            duel.state.enemy.state = c.state;
            duel.state.enemy.stateTime = c.stateTime;
            duel.state.enemy.hurtFlashTime = c.hurtFlashTime;
            screen.UpdateView();
            EXPECT_EQ(MeshOf(scene.enemyObject), c.mesh)
                << GetStateName(c.state) << " at " << c.stateTime << ", flash " << c.hurtFlashTime;
        }
    }

    TEST_F(cPresentationTest, TheWindupBlinkComesFasterTowardTheStrike)
    {
        duel.state.enemy.state = eEnemyState::Windup;
        duel.state.enemy.windupDuration = 0.65f;
        int blinks[3] = {};
        bool wasOn = false;
        for (int i = 0; i < 650; ++i)
        {
            duel.state.enemy.stateTime = static_cast<float>(i) * 0.001f;
            screen.UpdateView();
            const bool isOn = MeshOf(scene.enemyObject) == Scene::EnemyStanding;
            blinks[i * 3 / 650] += isOn && !wasOn ? 1 : 0;
            wasOn = isOn;
        }
        // About 2.6 blinks in the first third against 7.8 in the last.
        EXPECT_GE(blinks[0], 2);
        EXPECT_GT(blinks[1], blinks[0]);
        EXPECT_GT(blinks[2], 2 * blinks[0]);
    }

    TEST_F(cPresentationTest, FightersStandTipAndTurnAsTheirStatesSay)
    {
        const float sin75 = std::sin(75.0f * kRadiansPerDegree);
        const float cos75 = std::cos(75.0f * kRadiansPerDegree);

        // Standing: upright, the player facing +x, the enemy turned round to face it.
        duel.state.player.x = -1.0f;
        duel.state.player.lunge = 0.25f;
        duel.state.enemy.x = 2.0f;
        duel.state.enemy.lunge = -0.5f;
        screen.UpdateView();
        ExpectNear(scene.playerObject.motionState.position, {-0.75f, 0.75f, 0.0f}, "player");
        ExpectNear(scene.playerShadowObject.motionState.position, {-0.75f, 0.0f, 0.0f}, "player's shadow");
        ExpectNear(scene.enemyObject.motionState.position, {1.5f, 0.75f, 0.0f}, "enemy");
        ExpectNear(scene.enemyShadowObject.motionState.position, {1.5f, 0.0f, 0.0f}, "enemy's shadow");
        ExpectNear(Turn(TransformOf(scene.playerObject), {1, 0, 0}), {1, 0, 0}, "player faces the enemy");
        ExpectNear(Turn(TransformOf(scene.enemyObject), {1, 0, 0}), {-1, 0, 0}, "enemy faces the player");
        ExpectNear(Turn(TransformOf(scene.enemyObject), {0, 1, 0}), {0, 1, 0}, "enemy upright");

        struct sCase
        {
            const char* name;
            ePlayerState player;
            eEnemyState enemy;
            float stateTime;
            sVector playerUp;
            sVector enemyUp;
        };
        const float sin12 = std::sin(12.0f * kRadiansPerDegree);
        const float sin25 = std::sin(25.0f * kRadiansPerDegree);
        const float sin10 = std::sin(10.0f * kRadiansPerDegree);
        duel.state.player.lunge = 0.8f;
        const sCase cases[] = {
            // The dead lie tipped back, the player to the left and the enemy to the right.
            {"dead", ePlayerState::Dead, eEnemyState::Dead, 0.0f, {-sin75, cos75, 0}, {sin75, cos75, 0}},
            // The heavy lean tips the player toward the enemy; a heavy hit throws the enemy back.
            {"heavy", ePlayerState::HeavyAttack, eEnemyState::Hurt, 0.0f, {sin12, std::cos(12.0f * kRadiansPerDegree), 0},
                {sin25, std::cos(25.0f * kRadiansPerDegree), 0}},
            // Half way through the jump's turn the player is upside down; the recoil has eased off by half.
            {"mid-jump", ePlayerState::Jump, eEnemyState::Hurt, 0.3f, {0, -1, 0},
                {std::sin(12.5f * kRadiansPerDegree), std::cos(12.5f * kRadiansPerDegree), 0}},
            {"landed", ePlayerState::Jump, eEnemyState::Hurt, 0.6f, {0, 1, 0}, {0, 1, 0}},
        };
        for (const sCase& c : cases)
        {
            duel.state.player.state = c.player;
            duel.state.player.stateTime = c.stateTime;
            duel.state.enemy.state = c.enemy;
            duel.state.enemy.stateTime = c.stateTime;
            duel.state.enemy.stateFlag = true;
            screen.UpdateView();
            ExpectNear(Turn(TransformOf(scene.playerObject), {0, 1, 0}), c.playerUp, std::string(c.name) + " player");
            ExpectNear(Turn(TransformOf(scene.enemyObject), {0, 1, 0}), c.enemyUp, std::string(c.name) + " enemy");
        }
        // The dead lie lower; a jumping player is lifted by its jump height.
        duel.state.player.state = ePlayerState::Dead;
        duel.state.enemy.state = eEnemyState::Dead;
        screen.UpdateView();
        EXPECT_FLOAT_EQ(scene.playerObject.motionState.position.y, 0.55f);
        EXPECT_FLOAT_EQ(scene.enemyObject.motionState.position.y, 0.55f);
        duel.state.player.state = ePlayerState::Jump;
        duel.state.player.jumpHeight = 1.0f;
        screen.UpdateView();
        EXPECT_FLOAT_EQ(scene.playerObject.motionState.position.y, 1.75f);
        EXPECT_FLOAT_EQ(scene.playerShadowObject.motionState.position.y, 0.0f);

        // A light hit's recoil is smaller and shorter.
        duel.state.enemy.state = eEnemyState::Hurt;
        duel.state.enemy.stateFlag = false;
        for (const auto& [time, up] : {std::pair{0.0f, sVector{sin10, std::cos(10.0f * kRadiansPerDegree), 0}},
                 std::pair{0.25f, sVector{0, 1, 0}}})
        {
            duel.state.enemy.stateTime = time;
            screen.UpdateView();
            ExpectNear(Turn(TransformOf(scene.enemyObject), {0, 1, 0}), up, "light recoil");
        }
    }

    TEST_F(cPresentationTest, TheSparkSpinsAboutTheDiagonalInFrontOfTheFighters)
    {
        duel.state.sparkX = 1.2f;
        duel.state.sparkY = 0.85f;
        duel.state.clock = 0.1f;
        screen.UpdateView();
        ExpectNear(scene.sparkObject.motionState.position, {1.2f, 0.85f, 0.6f}, "spark");
        // 1.2 radians about (1, 1, 1): the diagonal stays, the x axis moves.
        const sMatrix spin = TransformOf(scene.sparkObject);
        const sVector diagonal = Turn(spin, {1, 1, 1});
        EXPECT_NEAR(diagonal.x, 1.0f, 0.01f);
        EXPECT_NEAR(diagonal.y, 1.0f, 0.01f);
        EXPECT_NEAR(diagonal.z, 1.0f, 0.01f);
        const sVector xAxis = Turn(spin, {1, 0, 0});
        EXPECT_NEAR(xAxis.x, (1.0f + 2.0f * std::cos(1.2f)) / 3.0f, 0.01f);
    }

    TEST_F(cPresentationTest, PipsEmptyFromTheMiddleOutward)
    {
        duel.state.player.health = 2;
        duel.state.enemy.health = 7;
        screen.UpdateView();
        std::vector<int> player;
        for (const sRenderObject& pip : scene.playerPipObjects)
        {
            player.push_back(MeshOf(pip));
        }
        std::vector<int> enemy;
        for (const sRenderObject& pip : scene.enemyPipObjects)
        {
            enemy.push_back(MeshOf(pip));
        }
        EXPECT_EQ(player, (std::vector<int>{4, 4, 6, 6, 6}));
        EXPECT_EQ(enemy, (std::vector<int>{5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6}));
    }

    TEST_F(cPresentationTest, ASubmittedFrameDrawsTheSceneInItsFixedOrderAtMost35Calls)
    {
        // Round start: no spark, no queue.
        const std::vector<int> base = {0, 1, 1, 1, 1, 2, 2, 12, 16, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
            11, 11, 11, 11};
        EXPECT_EQ(SubmittedMeshes(), base);

        // A spark and three queued inputs, oldest first: three icons in the three leftmost frames.
        Press(eAction::Dodge);
        Press(eAction::LightAttack);
        Press(eAction::Jump);
        duel.state.sparkTime = 0.1f;
        screen.UpdateView();
        std::vector<int> expected = base;
        expected.insert(expected.begin() + 9, 3);
        expected.insert(expected.end(), {9, 7, 10});
        EXPECT_EQ(SubmittedMeshes(), expected);
        for (int i = 0; i < 3; ++i)
        {
            const sMatrix& icon = Graphics::GetRenderDataBeingSubmitted().drawCalls[31 + i].localToWorld;
            EXPECT_FLOAT_EQ(icon[12], scene.slotIconObjects[i].motionState.position.x);
        }

        // The spark's time runs out after its last step: it is no longer drawn.
        duel.state.sparkTime = 0.0f;
        expected.erase(expected.begin() + 9);
        EXPECT_EQ(SubmittedMeshes(), expected);
    }

    // A press sampled in a frame's input reaches the duel at that frame's first step, and the frame submitted
    // after that step already shows what it did: no frame of latency is added on top of the step.
    TEST_F(cPresentationTest, APressTakenByAFramesStepShowsInThatFramesPicture)
    {
        // The player follows the floor, four pillars and two shadows in the fixed drawing order.
        constexpr size_t kPlayerDrawCall = 7;
        EXPECT_EQ(SubmittedMeshes()[kPlayerDrawCall], Scene::PlayerStanding);
        Press(eAction::LightAttack);
        // The test makes no update of its own here: the step and the submission must bring the new
        // pose into the picture between them.
        Step();
        EXPECT_EQ(SubmittedMeshes()[kPlayerDrawCall], Scene::PlayerAttack);
    }

    class cLongQueuePresentationTest : public cPresentationTest
    {
    protected:
        // More than the four slots on screen, so that the queue can hold inputs for which there is
        // no icon.
        uint8_t QueueCapacity() const override { return 6; }
    };

    TEST_F(cLongQueuePresentationTest, AFullQueueShowsItsFourOldestAndAFrameHas35DrawCalls)
    {
        for (const eAction action : {eAction::HeavyAttack, eAction::Dodge, eAction::HeavyAttack, eAction::Jump,
                 eAction::LightAttack, eAction::LightAttack})
        {
            Press(action);
        }
        duel.state.sparkTime = 0.15f;
        screen.UpdateView();
        EXPECT_EQ(scene.visibleSlotIconCount, 4u);
        const std::vector<int> meshes = SubmittedMeshes();
        ASSERT_EQ(meshes.size(), 35u);
        EXPECT_EQ(std::vector<int>(meshes.end() - 4, meshes.end()), (std::vector<int>{8, 9, 8, 10}));
    }

    TEST_F(cPresentationTest, TheFrameHasTheClearColourAndCameraAndIgnoresTheLoopsTimes)
    {
        game.resolutionWidth = 1280;
        game.resolutionHeight = 960;
        SubmittedMeshes(1.0f, 0.01f);
        Graphics::sRenderData first = Graphics::GetRenderDataBeingSubmitted();
        EXPECT_FLOAT_EQ(first.clearColor.red, 0.07f);
        EXPECT_FLOAT_EQ(first.clearColor.green, 0.08f);
        EXPECT_FLOAT_EQ(first.clearColor.blue, 0.13f);
        const sMatrix& view = first.frameConstants.worldToCamera;
        EXPECT_NEAR(view[13], -2.4f, 1e-5f);
        EXPECT_NEAR(view[14], -9.0f, 1e-5f);
        // 45 degrees high at 4:3.
        const float s = 1.0f / std::tan(0.7853982f / 2.0f);
        EXPECT_NEAR(first.frameConstants.cameraToProjected[5], s, 1e-5f);
        EXPECT_NEAR(first.frameConstants.cameraToProjected[0], s * 0.75f, 1e-5f);

        // Other times between two steps: the same picture.
        SubmittedMeshes(5.0f, 0.015f);
        const Graphics::sRenderData& second = Graphics::GetRenderDataBeingSubmitted();
        EXPECT_EQ(std::memcmp(&first.frameConstants, &second.frameConstants, 128), 0);
        ASSERT_EQ(first.drawCallCount, second.drawCallCount);
        for (uint32_t i = 0; i < first.drawCallCount; ++i)
        {
            EXPECT_EQ(std::memcmp(&first.drawCalls[i].localToWorld, &second.drawCalls[i].localToWorld,
                          sizeof(sMatrix)), 0);
        }

        // Without a resolution the picture is square.
        game.resolutionWidth = 0;
        SubmittedMeshes();
        EXPECT_NEAR(Graphics::GetRenderDataBeingSubmitted().frameConstants.cameraToProjected[0], s, 1e-5f);
    }

    TEST_F(cPresentationTest, AfterTheSceneIsReleasedNothingIsSubmitted)
    {
        screen.GetView().Release();
        screen.GetView().Release();
        EXPECT_EQ(scene.effect, nullptr);
        for (const Graphics::cMesh* mesh : scene.meshes)
        {
            EXPECT_EQ(mesh, nullptr);
        }
        duel.state.sparkTime = 1.0f;
        EXPECT_TRUE(SubmittedMeshes().empty());
    }
}
