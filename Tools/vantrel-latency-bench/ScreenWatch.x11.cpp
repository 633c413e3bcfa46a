/*
 * Reads a small box of a window's pixels from the X server over its own connection. Open connects
 * and fetches one image of the box's size, which both proves that the window can be read and
 * supplies the colour masks. Each Read then refills that image and unpacks it into the probe's
 * pixels, so it needs an Open that succeeded. The destructor releases whatever Open managed to
 * create.
 */
#include "ScreenWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
// X's own Success would hide the engine's.
#undef Success

#include <bit>
#include <cstdio>
#include <new>

namespace tevrak::bench
{
    struct cScreenWatch::sSystem
    {
        Display* display = nullptr;
        Window window = 0;
        // Made once at the box's size; each read fills it again.
        XImage* image = nullptr;
    };

    namespace
    {
        // Cuts one colour out of a packed pixel: with mask 0xff00, pixel 0x123456 gives 0x3400,
        // shifted down by the mask's 8 trailing zeros to 0x34. The mask must not be 0, or the
        // shift would be as wide as the type.
        uint8_t TakeChannel(const unsigned long pixel, const unsigned long mask)
        {
            return static_cast<uint8_t>((pixel & mask) >> std::countr_zero(mask));
        }
    }

    cScreenWatch::~cScreenWatch()
    {
        if (m_system == nullptr)
        {
            return;
        }
        if (m_system->image != nullptr)
        {
            // Frees the pixel data along with the image structure.
            XDestroyImage(m_system->image);
        }
        if (m_system->display != nullptr)
        {
            XCloseDisplay(m_system->display);
        }
        delete m_system;
    }

    cResult cScreenWatch::Open(const uintptr_t window)
    {
        m_system = new (std::nothrow) sSystem();
        if (m_system == nullptr)
        {
            return Results::OutOfMemory;
        }
        m_system->display = XOpenDisplay(nullptr);
        if (m_system->display == nullptr)
        {
            std::fprintf(stderr, "The display \"%s\" could not be opened to watch the window\n", XDisplayName(nullptr));
            return Results::Failure;
        }
        m_system->window = static_cast<Window>(window);
        // The place does not matter yet, so the top left corner is read; the window has to be at
        // least as large as the box.
        m_system->image = XGetImage(m_system->display, m_system->window, 0, 0, sProbeBox::kWidth,
                                    sProbeBox::kHeight, AllPlanes, ZPixmap);
        // An image can arrive without colour masks, for instance from a visual that uses a
        // palette; TakeChannel could not unpack its pixels.
        if (m_system->image == nullptr || m_system->image->red_mask == 0 || m_system->image->green_mask == 0 ||
            m_system->image->blue_mask == 0)
        {
            std::fprintf(stderr, "The game's window could not be read from the display\n");
            return Results::Failure;
        }
        return Results::Success;
    }

    bool cScreenWatch::Read(const sProbeBox& box, tProbePixels& pixels)
    {
        XImage* const image = m_system->image;
        // Writes into the existing image from its corner at 0, 0. A null result means nothing
        // usable was fetched, and the caller's pixels stay untouched.
        if (XGetSubImage(m_system->display, m_system->window, box.left, box.top, sProbeBox::kWidth,
                         sProbeBox::kHeight, AllPlanes, ZPixmap, image, 0, 0) == nullptr)
        {
            return false;
        }
        for (int row = 0; row < sProbeBox::kHeight; ++row)
        {
            for (int column = 0; column < sProbeBox::kWidth; ++column)
            {
                // XGetPixel accounts for the image's byte order and pixel size, so the loop need
                // not know the server's layout.
                const unsigned long pixel = XGetPixel(image, column, row);
                // Stored row by row from the top, with the alpha fixed at 255 because the masks
                // describe only the three colours.
                pixels[row * sProbeBox::kWidth + column] = {TakeChannel(pixel, image->red_mask),
                                                            TakeChannel(pixel, image->green_mask),
                                                            TakeChannel(pixel, image->blue_mask), 255};
            }
        }
        return true;
    }
}
