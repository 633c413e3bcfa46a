// What only the Win32 back end shows: the thread's exit code and the Windows texts of its failures.
#include "GenerousWait.h"

#include <Concurrency/cEvent.h>
#include <Concurrency/cThread.h>
#include <Platform/Text.h>
#include <Support/LogTest.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace tevrak;
using namespace tevrak::Concurrency;
using tevrak::test::kGenerousWait;

namespace
{
    class cWin32ConcurrencyTest : public test::cLogTest
    {
    };

    // The entry keeps a handle of its own thread, so the test can ask for the exit code once it has ended.
    void KeepOwnHandle(void* const userData)
    {
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), static_cast<HANDLE*>(userData),
                        0, FALSE, DUPLICATE_SAME_ACCESS);
    }
}

TEST_F(cWin32ConcurrencyTest, AThreadWhoseEntryReturnedEndsWithExitCodeOne)
{
    HANDLE ownHandle = nullptr;
    cThread thread;
    ASSERT_EQ(thread.Start(&KeepOwnHandle, &ownHandle), Results::Success);
    ASSERT_EQ(thread.WaitForExit(kGenerousWait), Results::Success);
    ASSERT_NE(ownHandle, nullptr);
    DWORD exitCode = 0;
    EXPECT_NE(GetExitCodeThread(ownHandle, &exitCode), FALSE);
    EXPECT_EQ(exitCode, 1u);
    CloseHandle(ownHandle);
}

TEST_F(cWin32ConcurrencyTest, FailuresOnObjectsThatDoNotExistSayWhatWindowsFailedToDo)
{
    cEvent event;
    EXPECT_EQ(event.Signal(), Results::Failure);
    cThread thread;
    EXPECT_EQ(thread.WaitForExit(0), Results::Failure);

    const std::string reason = Platform::GetSystemErrorText(ERROR_INVALID_HANDLE);
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "Windows failed to signal an event: " + reason);
    EXPECT_EQ(lines[2], "Windows failed waiting for a thread to exit: " + reason);
}
