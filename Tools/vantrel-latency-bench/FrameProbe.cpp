#include "FrameProbe.h"

#include <algorithm>

namespace tevrak::bench
{
    namespace
    {
        // The player's limbs are blue; nothing else of the scene is, around the arm.
        bool IsPlayerBlue(const sProbePixel& pixel)
        {
            return pixel[2] > pixel[0] + 50 && pixel[2] > pixel[1] + 40;
        }
    }

    bool ShowsArm(const tProbePixels& pixels)
    {
        const auto bluePixels = std::count_if(pixels.begin(), pixels.end(), IsPlayerBlue);
        return bluePixels * 4 >= static_cast<long>(pixels.size()) * 3;
    }
}
