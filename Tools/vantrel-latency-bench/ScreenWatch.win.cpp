/*
 * Copies a small box of a window into a bitmap whose memory this process can read, then converts
 * it to the probe's pixel order. Open creates the device contexts and the bitmap once, and each
 * Read reuses them, so a read allocates nothing. Open must have succeeded before Read is called,
 * as Read uses the handles without testing them. The destructor also copes with an Open that
 * stopped halfway.
 */
#include "ScreenWatch.h"

#include <windows.h>

#include <cstdio>
#include <new>

namespace tevrak::bench
{
    struct cScreenWatch::sSystem
    {
        HWND window = nullptr;
        HDC windowContext = nullptr;
        // A memory context holding a bitmap of the box's size, rows from the top, blue, green, red, unused.
        HDC copyContext = nullptr;
        HBITMAP copy = nullptr;
        // The bitmap the memory context was created with, kept so that it can be put back before
        // the context is deleted.
        HGDIOBJ replaced = nullptr;
        // Points into the memory of the copy bitmap, so it is valid only as long as that bitmap
        // and is not freed by itself.
        const uint8_t* copyPixels = nullptr;
    };

    cScreenWatch::~cScreenWatch()
    {
        if (m_system == nullptr)
        {
            return;
        }
        if (m_system->copyContext != nullptr)
        {
            if (m_system->replaced != nullptr)
            {
                // GDI does not delete a bitmap that is still selected into a context, so ours is
                // swapped out before both are deleted.
                SelectObject(m_system->copyContext, m_system->replaced);
            }
            DeleteDC(m_system->copyContext);
        }
        if (m_system->copy != nullptr)
        {
            DeleteObject(m_system->copy);
        }
        if (m_system->windowContext != nullptr)
        {
            ReleaseDC(m_system->window, m_system->windowContext);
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
        m_system->window = reinterpret_cast<HWND>(window);
        m_system->windowContext = GetDC(m_system->window);
        // Each handle is made only if the one before it exists, so the single test of the bitmap
        // below catches a failure of any of the three calls.
        m_system->copyContext =
            m_system->windowContext != nullptr ? CreateCompatibleDC(m_system->windowContext) : nullptr;
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof(format.bmiHeader);
        format.bmiHeader.biWidth = sProbeBox::kWidth;
        // A negative height asks for rows from the top down, which lets Read walk the pixels in
        // order without flipping them.
        format.bmiHeader.biHeight = -sProbeBox::kHeight;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        void* pixels = nullptr;
        m_system->copy = m_system->copyContext != nullptr
                             ? CreateDIBSection(m_system->copyContext, &format, DIB_RGB_COLORS, &pixels, nullptr, 0)
                             : nullptr;
        if (m_system->copy == nullptr)
        {
            std::fprintf(stderr, "The game's window could not be read from the screen\n");
            return Results::Failure;
        }
        m_system->copyPixels = static_cast<const uint8_t*>(pixels);
        m_system->replaced = SelectObject(m_system->copyContext, m_system->copy);
        return Results::Success;
    }

    bool cScreenWatch::Read(const sProbeBox& box, tProbePixels& pixels)
    {
        if (!BitBlt(m_system->copyContext, 0, 0, sProbeBox::kWidth, sProbeBox::kHeight, m_system->windowContext,
                    box.left, box.top, SRCCOPY))
        {
            return false;
        }
        // GDI may batch its calls; the copy has to be finished before the bitmap's memory is read
        // directly.
        GdiFlush();
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            // At 32 bits a pixel the rows have no padding, so pixel 5 starts at byte 20 whatever
            // its row.
            const uint8_t* const texel = m_system->copyPixels + i * 4;
            pixels[i] = {texel[2], texel[1], texel[0], 255};
        }
        return true;
    }
}
