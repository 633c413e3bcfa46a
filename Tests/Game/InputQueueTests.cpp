/*
 * Tests the input buffer's queue on its own, without a game or real time. A small buffer file is
 * written and loaded, then presses are pushed and aged by hand, and the queue is read back from
 * oldest to newest. The ages are sums of powers of two, which floats hold exactly, so limits can
 * be tested for equality.
 */
#include "DuelFixture.h"

#include <Input/cInputBuffer.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        class cInputQueueTest : public ::testing::Test
        {
        protected:
            // Inputs: 0 "Light" (priority 1), 1 "Heavy" (priority 1), 2 "Dodge" (priority 5), expiry 0.25 each.
            void Load(uint8_t capacity, bool duplicates)
            {
                WriteWholeFile("queue.inputbuffer", MakeInputBufferFile(capacity, duplicates,
                    {{"Light", 0.25f, 1}, {"Heavy", 0.25f, 1}, {"Dodge", 0.25f, 5}}));
                // A failed ASSERT leaves Load() but not the test that called it, so the test's own
                // checks still run.
                ASSERT_EQ(buffer.Load("queue.inputbuffer"), Results::Success);
            }

            std::vector<std::string> Names() const
            {
                std::vector<std::string> names;
                for (const auto& entry : buffer.GetQueue())
                {
                    names.emplace_back(buffer.GetInputName(entry.input));
                }
                return names;
            }

            cScopedWorkingDirectory directory;
            Input::cInputBuffer buffer;
        };

        // These indices follow the order of the inputs in the file that Load() writes.
        constexpr uint8_t kLight = 0;
        constexpr uint8_t kHeavy = 1;
        constexpr uint8_t kDodge = 2;
    }

    TEST_F(cInputQueueTest, WithoutDuplicatesAnEarlierPressOfTheSameInputMakesWayBeforeTheOldest)
    {
        Load(2, false);
        EXPECT_TRUE(buffer.Push(kLight));
        EXPECT_TRUE(buffer.Push(kHeavy));
        // Removing the earlier Light already makes room. Dropping the oldest entry as well would
        // lose Heavy.
        EXPECT_TRUE(buffer.Push(kLight));
        EXPECT_EQ(Names(), (std::vector<std::string>{"Heavy", "Light"}));
    }

    TEST_F(cInputQueueTest, WithDuplicatesAFullQueueDropsItsOldestEntry)
    {
        Load(2, true);
        buffer.Push(kLight);
        buffer.Age(0.125f);
        buffer.Push(kLight);
        buffer.Age(0.0625f);
        // The first Light is 0.1875 old, short of its expiry, so it's the capacity of 2 that
        // pushes it out.
        buffer.Push(kLight);
        ASSERT_EQ(Names(), (std::vector<std::string>{"Light", "Light"}));
        EXPECT_EQ(buffer.GetQueue()[0].age, 0.0625f);
        EXPECT_EQ(buffer.GetQueue()[1].age, 0.0f);
    }

    TEST_F(cInputQueueTest, PushRefusesIndicesThatAreNoInput)
    {
        Load(4, false);
        // Three inputs are loaded, so 3 is the first index past the end.
        EXPECT_FALSE(buffer.Push(3));
        EXPECT_FALSE(buffer.Push(Input::kNoInput));
        EXPECT_TRUE(buffer.GetQueue().empty());

        Input::cInputBuffer neverLoaded;
        EXPECT_FALSE(neverLoaded.Push(0));
        EXPECT_TRUE(neverLoaded.GetQueue().empty());
    }

    TEST_F(cInputQueueTest, FindBestTakesTheGreatestPriorityAndTheOlderOfEquals)
    {
        Load(4, false);
        // An empty list means no filter. The result is a position in the queue, not an input's
        // index, and -1 when nothing matches.
        EXPECT_EQ(buffer.FindBest({}), -1);
        buffer.Push(kHeavy);
        buffer.Push(kLight);
        EXPECT_EQ(buffer.FindBest({}), 0) << "equal priorities: the older";
        buffer.Push(kDodge);
        EXPECT_EQ(buffer.FindBest({}), 2) << "a higher priority wins although newer";

        const uint8_t lightOnly[] = {kLight};
        // The filter passes over Dodge despite its higher priority and finds Light at position 1.
        EXPECT_EQ(buffer.FindBest(lightOnly), 1);
        const uint8_t missing[] = {Input::kNoInput};
        EXPECT_EQ(buffer.FindBest(missing), -1);
    }

    TEST_F(cInputQueueTest, EraseKeepsTheOrderAndIgnoresPositionsOutsideTheQueue)
    {
        Load(4, false);
        buffer.Push(kLight);
        buffer.Push(kHeavy);
        buffer.Push(kDodge);
        // With three entries, 3 is just past the end; neither it nor -1 may remove anything.
        buffer.Erase(3);
        buffer.Erase(-1);
        buffer.Erase(1);
        EXPECT_EQ(Names(), (std::vector<std::string>{"Light", "Dodge"}));
        buffer.Clear();
        EXPECT_TRUE(buffer.GetQueue().empty());
    }

    TEST_F(cInputQueueTest, AnEntryIsKeptAtExactlyItsExpiryAndDroppedOnceOlder)
    {
        Load(4, false);
        buffer.Push(kLight);
        buffer.Age(0.125f);
        buffer.Push(kHeavy);
        buffer.Age(0.125f);
        EXPECT_EQ(Names(), (std::vector<std::string>{"Light", "Heavy"})) << "Light is exactly 0.25 old";
        // Light reaches 0.3125 and goes, while Heavy, pushed later, is at 0.1875 and stays.
        buffer.Age(0.0625f);
        EXPECT_EQ(Names(), (std::vector<std::string>{"Heavy"}));
        buffer.Age(0.125f);
        EXPECT_TRUE(buffer.GetQueue().empty());
    }
}
