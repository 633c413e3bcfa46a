#include <Input/KeySnapshot.sdl.h>
#include <Input/iKeyStateSource.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tevrak;

// The main thread refreshes the snapshot and hands over presses while the loop thread samples the states and
// takes the presses; ThreadSanitizer runs this too.
TEST(KeySnapshotThreads, TheLoopThreadReadsWhileTheMainThreadRefreshesAndEveryPressArrivesOnce)
{
    // Fewer than a count can hold, so none is lost however seldom the loop thread looks.
    constexpr int kPresses = 200;
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.scancode = SDL_SCANCODE_J;

    const auto& keys = Input::GetSystemKeyStates();
    std::atomic<bool> isDone{false};
    std::atomic<int> keysSeenDown{0};
    int pressesTaken = 0;
    std::thread loop([&] {
        const auto takeJ = [&] { pressesTaken += keys.TakePresses().counts[static_cast<unsigned>(Input::eKey::J)]; };
        while (!isDone.load())
        {
            takeJ();
            for (unsigned key = 0; key < Input::kKeyCount; ++key)
            {
                keysSeenDown += keys.IsKeyDown(static_cast<Input::eKey>(key)) ? 1 : 0;
            }
        }
        takeJ();
    });
    for (int refresh = 0; refresh < kPresses; ++refresh)
    {
        Input::CountKeyPress(press);
        Input::RefreshKeySnapshot();
    }
    isDone = true;
    loop.join();
    // The presses were made up: SDL's own states have no key or button down.
    EXPECT_EQ(keysSeenDown.load(), 0);
    EXPECT_EQ(pressesTaken, kPresses);
}
