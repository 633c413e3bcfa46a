#pragma once

#include <cstdint>
#include <vector>

namespace tevrak::bench
{
    struct sLatencyOptions
    {
        uint32_t presses = 60;
        uint32_t seed = 1;
    };

    struct sLatencyRun
    {
        std::vector<double> latencyMilliseconds;  // one for each press whose reaction was shown
        std::vector<double> screenLatencyMilliseconds;  // the same presses, as the window's pixels showed them
        std::vector<double> drawMilliseconds;     // one for each frame presented
        uint32_t missedPresses = 0;               // no reaction shown in time
        uint32_t disturbedPresses = 0;            // the enemy's hit or a frozen duel held the reaction back
        uint32_t unseenOnScreen = 0;              // shown by the game, not read in the window while the key was held
        uint16_t maxFrameRate = 0;                // 0: frames not limited
        uint16_t width = 0;
        uint16_t height = 0;
    };

    // Runs the real game in its window from the current folder (which holds data/ and perhaps settings.ini) and
    // presses the light attack at random moments until enough reactions have been seen. False, having said
    // why, when the game did not run to the end.
    bool RunLatency(const sLatencyOptions& options, sLatencyRun& run);
}
