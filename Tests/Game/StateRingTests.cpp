// The ring of recent duel states: the newest comes out first, and a full ring forgets its oldest.

#include <Game/cStateRing.h>

#include <gtest/gtest.h>

#include <vector>

namespace tevrak::test
{
    namespace
    {
        sDuelState StateAt(const float clock)
        {
            sDuelState state;
            state.clock = clock;
            return state;
        }

        // The clocks of every state popped, newest first, until the ring is empty.
        std::vector<float> PopAll(cStateRing& ring)
        {
            std::vector<float> clocks;
            sDuelState state;
            while (ring.Pop(state))
            {
                clocks.push_back(state.clock);
            }
            return clocks;
        }
    }

    TEST(StateRing, KeepsTheNewestStatesUpToItsCapacityAndGivesThemBackNewestFirst)
    {
        cStateRing ring;
        ASSERT_TRUE(ring.SetUp(3).IsSuccess());
        for (int i = 1; i <= 5; ++i)
        {
            ring.Push(StateAt(static_cast<float>(i)));
        }
        EXPECT_EQ(ring.GetCount(), 3u);
        EXPECT_EQ(PopAll(ring), (std::vector<float>{5.0f, 4.0f, 3.0f}));

        // Pops and pushes interleaved, across the end of its room.
        ring.Push(StateAt(6.0f));
        ring.Push(StateAt(7.0f));
        sDuelState state = StateAt(-1.0f);
        ASSERT_TRUE(ring.Pop(state));
        EXPECT_EQ(state.clock, 7.0f);
        ring.Push(StateAt(8.0f));
        ring.Push(StateAt(9.0f));
        ring.Push(StateAt(10.0f));
        EXPECT_EQ(PopAll(ring), (std::vector<float>{10.0f, 9.0f, 8.0f}));
    }

    TEST(StateRing, AnEmptyRingLeavesTheStateAsItIs)
    {
        cStateRing ring;
        ASSERT_TRUE(ring.SetUp(2).IsSuccess());
        ring.Push(StateAt(1.0f));
        ring.Clear();
        EXPECT_EQ(ring.GetCount(), 0u);
        sDuelState state = StateAt(42.0f);
        EXPECT_FALSE(ring.Pop(state));
        EXPECT_EQ(state.clock, 42.0f);
    }

    TEST(StateRing, HasNoRoomForNothing)
    {
        cStateRing ring;
        EXPECT_TRUE(ring.SetUp(0).IsFailure());
        ring.Push(StateAt(1.0f));
        EXPECT_EQ(ring.GetCount(), 0u);
    }
}
