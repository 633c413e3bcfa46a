/*
 * Finds windows of other programs through Xlib, measures them, reads their pixels and asks them to
 * close. The constructor opens the one connection that the other calls share; it is null when no
 * display was reached, so IsOpen comes first. WaitForWindow polls FindWindow, which goes through
 * the root window's children and judges each by GetPid and GetName. The id it returns is then
 * handed to the other calls.
 */
#include "XDisplay.posix.h"

#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tevrak::test
{
    namespace
    {
        // Shifts mask and value right together until the mask's lowest set bit is bit 0, then cuts
        // off the higher channels. With mask 0xFF00 and value 0x123456, eight shifts leave 0xFF
        // and 0x1234, which gives 0x34.
        int Channel(unsigned long value, unsigned long mask)
        {
            // An empty mask has no set bit to end the loop below, which would then run forever.
            if (mask == 0)
            {
                return 0;
            }
            while ((mask & 1) == 0)
            {
                mask >>= 1;
                value >>= 1;
            }
            return static_cast<int>(value & mask);
        }

        // Up to maxCount items of a window's CARDINAL property; none when the window has no such property.
        std::vector<long> ReadCardinals(Display* display, Window window, const char* name, long maxCount)
        {
            std::vector<long> items;
            Atom type = 0;
            int format = 0;
            unsigned long itemCount = 0;
            unsigned long bytesAfter = 0;
            unsigned char* value = nullptr;
            if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, maxCount, False,
                                   XA_CARDINAL, &type, &format, &itemCount, &bytesAfter, &value) == Success &&
                value != nullptr)
            {
                // Xlib hands out 32-bit property items as an array of long, even where long has 64
                // bits.
                const long* const cardinals = reinterpret_cast<const long*>(value);
                items.assign(cardinals, cardinals + itemCount);
                XFree(value);
            }
            return items;
        }
    }

    // A null name makes Xlib take the display from DISPLAY. The error handler belongs to the whole
    // process, not to this connection, and stays set after the object is gone.
    cXDisplay::cXDisplay() : m_display(XOpenDisplay(nullptr))
    {
        // Windows of other programs may vanish between listing them and asking for their names; Xlib's default
        // handler would end the test for that.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    cXDisplay::~cXDisplay()
    {
        if (m_display != nullptr)
        {
            XCloseDisplay(m_display);
        }
    }

    unsigned long cXDisplay::WaitForWindow(const pid_t pid, const std::function<bool(const std::string&)>& isWanted,
                                           const std::chrono::milliseconds timeLimit)
    {
        // A limit of zero gives 0 without a single search.
        const auto deadline = std::chrono::steady_clock::now() + timeLimit;
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (const Window window = FindWindow(pid, isWanted))
            {
                return window;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return 0;
    }

    unsigned long cXDisplay::WaitForWindow(const pid_t pid, const std::string& name)
    {
        return WaitForWindow(pid, [&](const std::string& each) { return each == name; });
    }

    void cXDisplay::GetSize(const unsigned long window, int& width, int& height)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_display, window, &attributes);
        width = attributes.width;
        height = attributes.height;
    }

    void cXDisplay::GetIconSize(const unsigned long window, long& width, long& height)
    {
        // The property starts with the icon's width and height, followed by its pixels, so two
        // items are enough: a 32 x 32 icon has 1026.
        const std::vector<long> size = ReadCardinals(m_display, window, "_NET_WM_ICON", 2);
        width = size.size() == 2 ? size[0] : 0;
        height = size.size() == 2 ? size[1] : 0;
    }

    void cXDisplay::PressCloseButton(const unsigned long window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the event goes to the client that created the window. No reply
        // is awaited, so without the flush the request could stay in Xlib's buffer.
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

    std::vector<sPixel> cXDisplay::TakePicture(const unsigned long window, const int width, const int height)
    {
        std::vector<sPixel> pixels;
        // The server refuses a window that isn't viewable or an area that reaches outside it,
        // which comes back as null.
        XImage* const image = XGetImage(m_display, window, 0, 0, width, height, AllPlanes, ZPixmap);
        if (image == nullptr)
        {
            return pixels;
        }
        pixels.reserve(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const unsigned long value = XGetPixel(image, x, y);
                pixels.push_back({Channel(value, image->red_mask), Channel(value, image->green_mask),
                                  Channel(value, image->blue_mask)});
            }
        }
        XDestroyImage(image);
        return pixels;
    }

    unsigned long cXDisplay::FindWindow(const pid_t pid, const std::function<bool(const std::string&)>& isWanted)
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count) == 0)
        {
            return 0;
        }
        // A match ends the loop, not the function, so the list is still freed. The process id is
        // compared first, so names of other processes' windows aren't fetched.
        for (unsigned i = 0; i < count && found == 0; ++i)
        {
            if ((pid == 0 || GetPid(children[i]) == pid) && isWanted(GetName(children[i])))
            {
                found = children[i];
            }
        }
        if (children != nullptr)
        {
            XFree(children);
        }
        return found;
    }

    pid_t cXDisplay::GetPid(const unsigned long window)
    {
        const std::vector<long> pid = ReadCardinals(m_display, window, "_NET_WM_PID", 1);
        return pid.size() == 1 ? static_cast<pid_t>(pid[0]) : 0;
    }

    // The UTF-8 name that window managers show (SDL's message box sets only this one), else the old one.
    std::string cXDisplay::GetName(const unsigned long window)
    {
        std::string name;
        Atom type = 0;
        int format = 0;
        unsigned long itemCount = 0;
        unsigned long bytesAfter = 0;
        unsigned char* value = nullptr;
        // The length counts four-byte units, so up to 4096 bytes of the name are read.
        if (XGetWindowProperty(m_display, window, XInternAtom(m_display, "_NET_WM_NAME", False), 0, 1024, False,
                               XInternAtom(m_display, "UTF8_STRING", False), &type, &format, &itemCount,
                               &bytesAfter, &value) == Success &&
            value != nullptr)
        {
            name.assign(reinterpret_cast<const char*>(value), itemCount);
            XFree(value);
            return name;
        }
        char* oldName = nullptr;
        if (XFetchName(m_display, window, &oldName) != 0 && oldName != nullptr)
        {
            name = oldName;
            XFree(oldName);
        }
        return name;
    }
}
