// Counts every allocation made through operator new, which every container of the game and the engine uses,
// to show that the duel allocates nothing once it runs. The replacements live in this test executable only.

#include "DuelFixture.h"

#include <DuelRunner.h>
#include <DuelScript.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace
{
    std::atomic<bool> s_isCounting{false};
    std::atomic<uint64_t> s_allocationCount{0};

    void* Allocate(std::size_t size, std::align_val_t alignment = std::align_val_t{alignof(std::max_align_t)})
    {
        if (s_isCounting.load(std::memory_order_relaxed))
        {
            s_allocationCount.fetch_add(1, std::memory_order_relaxed);
        }
        const auto align = static_cast<std::size_t>(alignment);
        if (size == 0)
        {
            size = 1;
        }
        void* memory = align <= alignof(std::max_align_t)
                           ? std::malloc(size)
                           : std::aligned_alloc(align, (size + align - 1) / align * align);
        return memory;
    }
}

void* operator new(std::size_t size)
{
    if (void* memory = Allocate(size))
    {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (void* memory = Allocate(size, alignment))
    {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}

namespace tevrak::test
{
    namespace
    {
        class cAllocationCount
        {
        public:
            cAllocationCount()
            {
                s_allocationCount = 0;
                s_isCounting = true;
            }
            ~cAllocationCount() { s_isCounting = false; }
            uint64_t Stop()
            {
                s_isCounting = false;
                return s_allocationCount;
            }
        };
    }

    TEST(cDuelAllocations, TheCounterSeesAnAllocation)
    {
        cAllocationCount count;
        auto* value = new (std::nothrow) int(7);
        EXPECT_EQ(count.Stop(), 1u);
        delete value;
    }

    TEST_F(cDuelTest, ThousandsOfStepsWithPressesDemoPlayAndPrintingAllocateNothing)
    {
        std::vector<Sim::sScriptEvent> script;
        std::string message;
        ASSERT_EQ(Sim::ParseScript("0-30000 MoveLeft Held\n"
                                   "0-30000 LightAttack Pressed\n"
                                   "0-30000 Dodge Pressed\n"
                                   "0-30000 HeavyAttack Released\n"
                                   "900-930 Jump Pressed\n"
                                   "5000 Restart Pressed\n",
                      "script", script, message),
            Results::Success);
        std::FILE* output = std::fopen("/dev/null", "w");
        ASSERT_NE(output, nullptr);
        static char buffer[1 << 16];
        std::setvbuf(output, buffer, _IOFBF, sizeof(buffer));
        game.isDemoMode = true;
        // The first frames open the log and warm the output stream up.
        Sim::RunDuel(game, script, 200, output);

        cAllocationCount count;
        Sim::RunDuel(game, script, 20000, output);
        EXPECT_EQ(count.Stop(), 0u);
        std::fclose(output);

        EXPECT_GT(game.demoAttackCount, 100u);
        EXPECT_GT(game.playerRoundWins + game.enemyRoundWins, 2);
    }
}
