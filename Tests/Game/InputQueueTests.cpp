/*
 * Tests how button presses wait in a queue: Push adds one, Age makes them older and drops the
 * expired, FindBest picks a position, and Erase and Clear take entries out. The loaded
 * cInputBuffer holds the rules (capacity, duplicates, priorities, expiry), while the entries live
 * in a separate queue handed to its calls. Load therefore has to come before a Push that should
 * succeed. The ages are sums of binary fractions, which a float holds exactly, so the tests can
 * compare them for equality.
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
                // A failed ASSERT returns from Load only; the calling test still runs on.
                ASSERT_EQ(buffer.Load("queue.inputbuffer"), Results::Success);
            }

            std::vector<std::string> Names() const
            {
                // The entries run from oldest to newest, so the names also show the order of the
                // presses.
                std::vector<std::string> names;
                for (const auto& entry : queue)
                {
                    names.emplace_back(buffer.GetInputName(entry.input));
                }
                return names;
            }

            cScopedWorkingDirectory directory;
            Input::cInputBuffer buffer;
            Input::sInputQueue queue;
        };

        // These indices follow the order of the list in Load and must change with it.
        constexpr uint8_t kLight = 0;
        constexpr uint8_t kHeavy = 1;
        constexpr uint8_t kDodge = 2;
    }

    TEST_F(cInputQueueTest, WithoutDuplicatesAnEarlierPressOfTheSameInputMakesWayBeforeTheOldest)
    {
        Load(2, false);
        EXPECT_TRUE(buffer.Push(queue, kLight));
        EXPECT_TRUE(buffer.Push(queue, kHeavy));
        // The queue is full at two, yet Heavy stays: taking out the earlier Light already makes
        // the room, and the new Light joins at the end.
        EXPECT_TRUE(buffer.Push(queue, kLight));
        EXPECT_EQ(Names(), (std::vector<std::string>{"Heavy", "Light"}));
    }

    TEST_F(cInputQueueTest, WithDuplicatesAFullQueueDropsItsOldestEntry)
    {
        Load(2, true);
        buffer.Push(queue, kLight);
        buffer.Age(queue, 0.125f);
        buffer.Push(queue, kLight);
        // The first Light is now 0.1875 old and the second 0.0625, both under the expiry of 0.25,
        // so only the capacity can drop one.
        buffer.Age(queue, 0.0625f);
        buffer.Push(queue, kLight);
        ASSERT_EQ(Names(), (std::vector<std::string>{"Light", "Light"}));
        EXPECT_EQ(queue[0].age, 0.0625f);
        EXPECT_EQ(queue[1].age, 0.0f);
    }

    TEST_F(cInputQueueTest, PushRefusesIndicesThatAreNoInput)
    {
        Load(4, false);
        // With three inputs loaded, 3 is the first index past the end.
        EXPECT_FALSE(buffer.Push(queue, 3));
        EXPECT_FALSE(buffer.Push(queue, Input::kNoInput));
        EXPECT_TRUE(queue.empty());

        Input::cInputBuffer neverLoaded;
        EXPECT_FALSE(neverLoaded.Push(queue, 0));
        EXPECT_TRUE(queue.empty());
    }

    TEST_F(cInputQueueTest, FindBestTakesTheGreatestPriorityAndTheOlderOfEquals)
    {
        Load(4, false);
        // An empty list of wanted inputs lets every input count; -1 is the answer when nothing
        // fits.
        EXPECT_EQ(buffer.FindBest(queue, {}), -1);
        buffer.Push(queue, kHeavy);
        buffer.Push(queue, kLight);
        EXPECT_EQ(buffer.FindBest(queue, {}), 0) << "equal priorities: the older";
        buffer.Push(queue, kDodge);
        EXPECT_EQ(buffer.FindBest(queue, {}), 2) << "a higher priority wins although newer";

        const uint8_t lightOnly[] = {kLight};
        // The result is a position in the queue, not an input's index: Light is input 0 but waits
        // at position 1, behind Heavy.
        EXPECT_EQ(buffer.FindBest(queue, lightOnly), 1);
        const uint8_t missing[] = {Input::kNoInput};
        EXPECT_EQ(buffer.FindBest(queue, missing), -1);
    }

    TEST_F(cInputQueueTest, EraseKeepsTheOrderAndIgnoresPositionsOutsideTheQueue)
    {
        Load(4, false);
        buffer.Push(queue, kLight);
        buffer.Push(queue, kHeavy);
        buffer.Push(queue, kDodge);
        // The queue has positions 0 to 2, so 3 and -1 lie just outside at either end, and 1 takes
        // Heavy out of the middle.
        queue.Erase(3);
        queue.Erase(-1);
        queue.Erase(1);
        EXPECT_EQ(Names(), (std::vector<std::string>{"Light", "Dodge"}));
        queue.Clear();
        EXPECT_TRUE(queue.empty());
    }

    TEST_F(cInputQueueTest, AnEntryIsKeptAtExactlyItsExpiryAndDroppedOnceOlder)
    {
        Load(4, false);
        buffer.Push(queue, kLight);
        buffer.Age(queue, 0.125f);
        buffer.Push(queue, kHeavy);
        buffer.Age(queue, 0.125f);
        EXPECT_EQ(Names(), (std::vector<std::string>{"Light", "Heavy"})) << "Light is exactly 0.25 old";
        // Light reaches 0.3125 and goes, while Heavy, pushed 0.125 later, is at 0.1875. The next
        // step takes Heavy to 0.3125 too.
        buffer.Age(queue, 0.0625f);
        EXPECT_EQ(Names(), (std::vector<std::string>{"Heavy"}));
        buffer.Age(queue, 0.125f);
        EXPECT_TRUE(queue.empty());
    }
}
