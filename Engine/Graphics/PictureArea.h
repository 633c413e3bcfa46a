#pragma once

#include <cstdint>

namespace tevrak::Graphics
{
    // Where the picture goes in a target of another size: in pixels from the target's top left.
    struct sPictureArea
    {
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;

        bool operator==(const sPictureArea&) const = default;
    };

    // The largest area with the picture's aspect ratio, centred in the target: a monitor of another shape gets
    // bars at two sides rather than a stretched scene. The whole target when either has no size.
    sPictureArea FitPicture(int32_t targetWidth, int32_t targetHeight, int32_t pictureWidth, int32_t pictureHeight);
}
