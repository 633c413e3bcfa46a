// The log when opening its file runs out of memory: the standard library throws from inside the stream's open,
// and the log must report a failure instead, then open at the next line.
#include <Logging/Logging.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using namespace tevrak;
using tevrak::test::cScopedWorkingDirectory;
using tevrak::test::ReadWholeFile;
using tevrak::test::SplitLines;

namespace
{
    // Set, the next operator new fails.
    std::atomic<bool> s_failNext{false};

    void* Allocate(const std::size_t size)
    {
        if (s_failNext.exchange(false))
        {
            throw std::bad_alloc();
        }
        if (void* const memory = std::malloc(size == 0 ? 1 : size))
        {
            return memory;
        }
        throw std::bad_alloc();
    }

    class LogOutOfMemoryTest : public ::testing::Test
    {
    protected:
        void SetUp() override { Logging::CleanUp(); }
        void TearDown() override { Logging::CleanUp(); }

        // Closes the log and gives back its lines but the first, which says "Opened" or "Re-opened" as an earlier
        // test in this process opened the log or not.
        static std::vector<std::string> LinesAfterTheFirst()
        {
            Logging::CleanUp();
            std::vector<std::string> lines = SplitLines(ReadWholeFile(Logging::kFileName));
            if (!lines.empty())
            {
                lines.erase(lines.begin());
            }
            return lines;
        }

        cScopedWorkingDirectory directory;
    };
}

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}

TEST_F(LogOutOfMemoryTest, AFirstOpenWithoutMemoryFailsAndTheNextLineOpensTheLog)
{
    s_failNext = true;
    EXPECT_TRUE(Logging::Initialize().IsFailure());
    EXPECT_FALSE(s_failNext) << "opening the log allocated nothing, so this test shows nothing";
    EXPECT_TRUE(Logging::WriteError("Application initialization failed!").IsSuccess());
    EXPECT_EQ(LinesAfterTheFirst(),
        (std::vector<std::string>{"Application initialization failed!", "Closing log file"}));
}

TEST_F(LogOutOfMemoryTest, AReopeningWithoutMemoryLosesNoLineBeforeIt)
{
    EXPECT_TRUE(Logging::WriteMessage("before clean-up").IsSuccess());
    Logging::CleanUp();
    s_failNext = true;
    EXPECT_TRUE(Logging::WriteMessage("lost for want of memory").IsFailure());
    EXPECT_FALSE(s_failNext);
    EXPECT_TRUE(Logging::WriteMessage("after").IsSuccess());
    EXPECT_EQ(LinesAfterTheFirst(), (std::vector<std::string>{"before clean-up", "Closing log file",
                                         "Re-opened log file", "after", "Closing log file"}));
}
