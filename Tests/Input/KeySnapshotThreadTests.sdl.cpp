#include <Input/KeySnapshot.sdl.h>
#include <Input/iKeyStateSource.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tevrak;

// The main thread refreshes the snapshot while the loop thread samples it; ThreadSanitizer runs this too.
TEST(KeySnapshotThreads, TheLoopThreadReadsWhileTheMainThreadRefreshes)
{
    std::atomic<bool> isDone{false};
    std::atomic<int> keysSeenDown{0};
    std::thread loop([&] {
        const auto& keys = Input::GetSystemKeyStates();
        while (!isDone.load())
        {
            for (unsigned key = 0; key < Input::kKeyCount; ++key)
            {
                keysSeenDown += keys.IsKeyDown(static_cast<Input::eKey>(key)) ? 1 : 0;
            }
        }
    });
    for (int refresh = 0; refresh < 2000; ++refresh)
    {
        Input::RefreshKeySnapshot();
    }
    isDone = true;
    loop.join();
    // Without SDL events no key or button is down.
    EXPECT_EQ(keysSeenDown.load(), 0);
}
