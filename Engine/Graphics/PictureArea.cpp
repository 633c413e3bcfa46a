/*
 * Tries the picture at the target's full height and, if that is too wide, uses the full width
 * instead, halving the spare pixels to centre it.
 */
#include "PictureArea.h"

namespace tevrak::Graphics
{
    sPictureArea FitPicture(const int32_t targetWidth, const int32_t targetHeight, const int32_t pictureWidth,
                            const int32_t pictureHeight)
    {
        if (targetWidth <= 0 || targetHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        {
            return {0, 0, targetWidth > 0 ? targetWidth : 0, targetHeight > 0 ? targetHeight : 0};
        }
        // Cross-multiplied in 64 bits, so that a target of the picture's own shape is filled to the pixel.
        const int64_t widthAtFullHeight = int64_t{targetHeight} * pictureWidth / pictureHeight;
        if (widthAtFullHeight <= targetWidth)
        {
            const auto width = static_cast<int32_t>(widthAtFullHeight);
            return {(targetWidth - width) / 2, 0, width, targetHeight};
        }
        // A 1920 x 1080 picture in a 1920 x 1200 target would be 2133 wide at full height, so it
        // gets height 1080 and top 60.
        const auto height = static_cast<int32_t>(int64_t{targetWidth} * pictureHeight / pictureWidth);
        return {0, (targetHeight - height) / 2, targetWidth, height};
    }
}
