// Submitting draw calls into the render data, without a device: meshes and effects here are never loaded.

#include <Graphics/FrameHandOver.h>
#include <Graphics/Graphics.h>
#include <Graphics/cEffect.h>
#include <Graphics/cMesh.h>
#include <Graphics/sRenderObject.h>
#include <Logging/Logging.h>
#include <Support/LogTest.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevrak;
using namespace tevrak::Graphics;

namespace
{
    // The count a counted object has now (adding one and releasing it again).
    template <typename tCounted>
    uint16_t CountOf(tCounted& object)
    {
        // Release returns the references that remain, so the pair gives the count without changing
        // it. The caller must hold a reference already, or this Release would be the last and
        // destroy the object.
        object.AddReference();
        return static_cast<uint16_t>(object.Release());
    }

    class RenderDataTest : public test::cLogTest
    {
    protected:
        void TearDown() override
        {
            // The draw calls and the render object hold references too, so both must let go before
            // the creator's releases below can reach 0. The object is destroyed only after
            // TearDown, when the mesh and effect are already gone, so it must hold neither by
            // then.
            ReleaseDrawCallsOfBothBuffers();
            object.ReleaseReferences();
            EXPECT_EQ(mesh->Release(), 0);
            EXPECT_EQ(effect->Release(), 0);
            test::cLogTest::TearDown();
        }

        // The fixture holds the creator's reference to both, which is the 1 in the counts below.
        cMesh* mesh = new cMesh();
        cEffect* effect = new cEffect();
        sRenderObject object;
    };
}

TEST_F(RenderDataTest, RenderObjectsHoldOneReferenceToWhatTheyShow)
{
    object.SetMesh(mesh);
    object.SetEffect(effect);
    // One reference is the creator's and one the object's.
    EXPECT_EQ(CountOf(*mesh), 2);
    EXPECT_EQ(CountOf(*effect), 2);

    object.SetMesh(mesh);  // the same mesh again changes nothing
    EXPECT_EQ(CountOf(*mesh), 2);

    auto* const other = new cMesh();
    object.SetMesh(other);
    EXPECT_EQ(CountOf(*mesh), 1);
    EXPECT_EQ(CountOf(*other), 2);
    EXPECT_EQ(other->Release(), 1);  // the object's reference keeps it alive

    {
        // Leaving the scope destroys this object, which must give back both references. The mesh
        // is then down to the creator's 1, since the fixture's object shows the other mesh by now.
        sRenderObject shortLived;
        shortLived.SetMesh(mesh);
        shortLived.SetEffect(effect);
    }
    EXPECT_EQ(CountOf(*mesh), 1);
    EXPECT_EQ(CountOf(*effect), 2);
}

TEST_F(RenderDataTest, SubmitNeedsBothAMeshAndAnEffect)
{
    object.SetMesh(mesh);
    object.Submit(0);
    // Taking the mesh away releases it, so the second Submit has an effect but no mesh, the
    // reverse of the first.
    object.SetMesh(nullptr);
    object.SetEffect(effect);
    object.Submit(0);

    EXPECT_EQ(GetRenderDataBeingSubmitted().drawCallCount, 0u);
    EXPECT_EQ(CountOf(*mesh), 1);
    // An incomplete object is skipped silently; it doesn't count as an error.
    EXPECT_TRUE(ReadLogLines().empty());
}

TEST_F(RenderDataTest, SubmitDrawsTheBodyWhereItWillBe)
{
    object.SetMesh(mesh);
    object.SetEffect(effect);
    object.motionState.position = {1, 2, 3};
    object.motionState.velocity = {10, 0, 0};
    object.motionState.orientation = {2, 0, 0, 0};  // drawn normalised
    object.Submit(0);
    // Half a second ahead at 10 units per second moves x from 1 to 1 + 10 * 0.5 = 6.
    object.Submit(0.5f);

    const sRenderData& data = GetRenderDataBeingSubmitted();
    ASSERT_EQ(data.drawCallCount, 2u);
    // The translation stands in elements 12 to 14. Element 0 is 1 only if the quaternion of length
    // 2 was normalised first.
    const sMatrix& now = data.drawCalls[0].localToWorld;
    EXPECT_FLOAT_EQ(now[0], 1);
    EXPECT_FLOAT_EQ(now[12], 1);
    EXPECT_FLOAT_EQ(now[13], 2);
    EXPECT_FLOAT_EQ(now[14], 3);
    EXPECT_FLOAT_EQ(data.drawCalls[1].localToWorld[12], 6);
    EXPECT_EQ(data.drawCalls[1].mesh, mesh);
    EXPECT_EQ(data.drawCalls[1].effect, effect);
    EXPECT_EQ(CountOf(*mesh), 4);  // the creator's, the object's and one per draw call
}

TEST_F(RenderDataTest, ASubmissionBeyondTheFramesLimitIsDroppedAndLogged)
{
    object.SetMesh(mesh);
    object.SetEffect(effect);
    // The <= makes one submission more than the frame can hold.
    for (uint32_t i = 0; i <= kMaxDrawCallsPerFrame; ++i)
    {
        object.Submit(0);
    }
    EXPECT_EQ(GetRenderDataBeingSubmitted().drawCallCount, kMaxDrawCallsPerFrame);
    // One reference per accepted draw call, plus the creator's and the object's: the dropped
    // submission must not have taken one.
    EXPECT_EQ(CountOf(*mesh), kMaxDrawCallsPerFrame + 2);
    EXPECT_EQ(ReadLogLines(), (std::vector<std::string>{"Opened log file \"tevrak.log\"",
                                                    "A mesh couldn't be submitted because the frame already has the "
                                                    "maximum of " + std::to_string(kMaxDrawCallsPerFrame)}));
}

TEST_F(RenderDataTest, ReleasingDrawCallsKeepsTheFramesOtherData)
{
    object.SetMesh(mesh);
    object.SetEffect(effect);
    sRenderData& data = GetRenderDataBeingSubmitted();
    // These values differ from each other, so the checks at the end can tell whether releasing the
    // draw calls cleared or mixed up any of them.
    data.clearColor = {0.25f, 0.5f, 0.75f};
    data.frameConstants.worldToCamera[12] = 7;
    SetElapsedTimes(1.5f, 2.5f);
    object.Submit(0);
    object.Submit(0);

    ReleaseDrawCalls(data);
    EXPECT_EQ(data.drawCallCount, 0u);
    EXPECT_EQ(data.drawCalls[0].mesh, nullptr);
    EXPECT_EQ(data.drawCalls[1].effect, nullptr);
    // Two draw calls had raised the count to 4; their references are gone and the creator's and
    // the object's remain.
    EXPECT_EQ(CountOf(*mesh), 2);
    EXPECT_EQ(CountOf(*effect), 2);
    EXPECT_FLOAT_EQ(data.clearColor.blue, 0.75f);
    EXPECT_FLOAT_EQ(data.frameConstants.worldToCamera[12], 7);
    EXPECT_FLOAT_EQ(data.frameConstants.elapsedSystemSeconds, 1.5f);
    EXPECT_FLOAT_EQ(data.frameConstants.elapsedSimulationSeconds, 2.5f);
}

TEST_F(RenderDataTest, CleanUpReleasesDrawCallsOfAFrameNeverDrawn)
{
    object.SetMesh(mesh);
    object.SetEffect(effect);
    object.Submit(0);
    object.ReleaseReferences();
    // With the object's reference gone, the waiting draw call alone keeps the second one.
    EXPECT_EQ(CountOf(*mesh), 2);

    // Without a device there is nothing else to release.
    EXPECT_EQ(Graphics::CleanUp(), Results::Success);
    // A second clean-up must succeed as well and release nothing again, or the counts below would
    // fall short of the creator's 1.
    EXPECT_EQ(Graphics::CleanUp(), Results::Success);
    EXPECT_EQ(CountOf(*mesh), 1);
    EXPECT_EQ(CountOf(*effect), 1);
}
