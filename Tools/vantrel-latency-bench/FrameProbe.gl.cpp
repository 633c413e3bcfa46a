#include "FrameProbe.h"

#include <epoxy/gl.h>

namespace tevrak::bench
{
    void ReadDrawnFrame(const sProbeBox& box, const int frameHeight, tProbePixels& pixels)
    {
        // The target being drawn is still bound for reading; OpenGL counts rows from the bottom.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(box.left, frameHeight - box.top - sProbeBox::kHeight, sProbeBox::kWidth, sProbeBox::kHeight,
                     GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
}
