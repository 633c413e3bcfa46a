#include "FrameProbe.h"

#include <epoxy/gl.h>

#include <cstring>

namespace tevrak::bench
{
    namespace
    {
        // The pixel buffer the box is copied into, made once on the game's context; the context takes it with it
        // as the window closes.
        GLuint s_pixelBuffer = 0;
    }

    void StartReadingDrawnFrame(const sProbeBox& box, const int frameHeight)
    {
        if (s_pixelBuffer == 0)
        {
            glGenBuffers(1, &s_pixelBuffer);
            glBindBuffer(GL_PIXEL_PACK_BUFFER, s_pixelBuffer);
            glBufferData(GL_PIXEL_PACK_BUFFER, sizeof(tProbePixels), nullptr, GL_STREAM_READ);
        }
        glBindBuffer(GL_PIXEL_PACK_BUFFER, s_pixelBuffer);
        // The target being drawn is still bound for reading; OpenGL counts rows from the bottom. Into a pixel
        // buffer the read is queued behind the drawing rather than waited for.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(box.left, frameHeight - box.top - sProbeBox::kHeight, sProbeBox::kWidth, sProbeBox::kHeight,
                     GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    }

    void FinishReadingFrame(tProbePixels& pixels)
    {
        pixels.fill({});
        if (s_pixelBuffer == 0)
        {
            return;
        }
        glBindBuffer(GL_PIXEL_PACK_BUFFER, s_pixelBuffer);
        const void* const mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, sizeof(tProbePixels), GL_MAP_READ_BIT);
        if (mapped != nullptr)
        {
            std::memcpy(pixels.data(), mapped, sizeof(tProbePixels));
            glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        }
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    }
}
