/*
 * Finds, inspects and works the windows of other programs on an X display. Questions about windows
 * and the close message go through one Xlib connection, held from constructor to destructor, while
 * focus and keys are left to xdotool, run as a separate command. A test first waits for a window,
 * which polls the window tree by process id and name, and then hands the id it got to the other
 * methods. IsOpen() must be true before the methods that use the connection are called, as they
 * pass it to Xlib unchecked.
 */
#include "Desktop.h"

#include <sys/types.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tevrak::test
{
    namespace
    {
        // Cuts one colour channel out of a pixel by shifting mask and value down together until
        // the mask starts at bit 0. For the value 0x336699 and the mask 0xFF00 that takes eight
        // shifts and gives 0x66, which is 102.
        int Channel(unsigned long value, unsigned long mask)
        {
            // A mask of 0 has no lowest bit to find, and the loop below would never end.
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
                // Xlib delivers 32-bit items as an array of long even where long has 64 bits, so
                // reading them as 32-bit integers would give wrong values there.
                const long* const cardinals = reinterpret_cast<const long*>(value);
                items.assign(cardinals, cardinals + itemCount);
                XFree(value);
            }
            return items;
        }

        Display* TheDisplay(void* display)
        {
            return static_cast<Display*>(display);
        }

        pid_t GetPid(Display* display, const Window window)
        {
            const std::vector<long> pid = ReadCardinals(display, window, "_NET_WM_PID", 1);
            // 0 stands for a window that doesn't name its process. It matches no real process id,
            // so such a window is found only when FindWindow() is asked for any process.
            return pid.size() == 1 ? static_cast<pid_t>(pid[0]) : 0;
        }

        // The UTF-8 name that window managers show (SDL's message box sets only this one), else the old one.
        std::string GetName(Display* display, const Window window)
        {
            std::string name;
            Atom type = 0;
            int format = 0;
            unsigned long itemCount = 0;
            unsigned long bytesAfter = 0;
            unsigned char* value = nullptr;
            // The length is counted in units of 32 bits, so 1024 allows for up to 4096 bytes of
            // name.
            if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                                   XInternAtom(display, "UTF8_STRING", False), &type, &format, &itemCount,
                                   &bytesAfter, &value) == Success &&
                value != nullptr)
            {
                name.assign(reinterpret_cast<const char*>(value), itemCount);
                XFree(value);
                return name;
            }
            char* oldName = nullptr;
            if (XFetchName(display, window, &oldName) != 0 && oldName != nullptr)
            {
                name = oldName;
                XFree(oldName);
            }
            return name;
        }

        // A top-level window of the process (of any process for 0) whose name passes the test, or 0. Under a window
        // manager a top-level window is a child of the frame the manager put around it.
        Window FindWindow(Display* display, const pid_t pid, const std::function<bool(const std::string&)>& isWanted,
                          const Window parentToSearch = 0, const int framesToLookInto = 1)
        {
            // With the default arguments the search covers the children of the root window and
            // their children. Each window is tested before the ones inside it, and the recursion
            // passes framesToLookInto - 1, so windows nested deeper within a program are not
            // looked at.
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            Window found = 0;
            if (XQueryTree(display, parentToSearch != 0 ? parentToSearch : DefaultRootWindow(display), &root, &parent,
                           &children, &count) == 0)
            {
                // A window may be gone by the time its children are asked for. It then counts as
                // having no match, and the caller's loop goes on with the next one.
                return 0;
            }
            // A match ends the loop through its condition instead of a return, so that the list of
            // children is still freed below.
            for (unsigned i = 0; i < count && found == 0; ++i)
            {
                // The process is compared first, so the names of other programs' windows aren't
                // fetched or passed to isWanted.
                if ((pid == 0 || GetPid(display, children[i]) == pid) && isWanted(GetName(display, children[i])))
                {
                    found = children[i];
                }
                else if (framesToLookInto > 0)
                {
                    found = FindWindow(display, pid, isWanted, children[i], framesToLookInto - 1);
                }
            }
            if (children != nullptr)
            {
                XFree(children);
            }
            return found;
        }

        sDesktopWindow WaitForWindowOf(Display* display, const pid_t pid,
                                       const std::function<bool(const std::string&)>& isWanted,
                                       const std::chrono::milliseconds timeLimit)
        {
            // The window may not exist yet, so the tree is searched again every 20 ms. The clock
            // is checked before each search: a time limit of 0 returns no window without looking
            // once. A steady clock keeps changes of the system time from stretching or cutting the
            // wait.
            const auto deadline = std::chrono::steady_clock::now() + timeLimit;
            while (std::chrono::steady_clock::now() < deadline)
            {
                if (const Window window = FindWindow(display, pid, isWanted))
                {
                    return {window};
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return {};
        }

        // xdotool's name of a portable key name: the same, but for the space bar and a key held with Alt.
        std::string KeySymbol(const std::string& key)
        {
            if (key == "Space")
            {
                return "space";
            }
            // substr(4) skips "Alt+", so "Alt+Return" becomes "alt+Return", while names such as
            // "F11" or "period" pass through unchanged.
            return key.rfind("Alt+", 0) == 0 ? "alt+" + key.substr(4) : key;
        }
    }

    // The null name makes Xlib take the display from the DISPLAY variable. The error handler
    // applies to the whole process and outlives this object, so a failed request shows only in
    // what the Xlib call returns.
    cDesktop::cDesktop() : m_display(XOpenDisplay(nullptr))
    {
        // Windows of other programs may vanish between listing them and asking for their names; Xlib's default
        // handler would end the test for that.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    cDesktop::~cDesktop()
    {
        if (m_display != nullptr)
        {
            XCloseDisplay(TheDisplay(m_display));
        }
    }

    bool cDesktop::IsOpen() const
    {
        return m_display != nullptr;
    }

    sDesktopWindow cDesktop::WaitForWindow(const cChildProcess& program,
                                           const std::function<bool(const std::string&)>& isWanted,
                                           const std::chrono::milliseconds timeLimit)
    {
        // The program must not have been waited for yet: its id would then be 0, which
        // FindWindow() takes as any process.
        return WaitForWindowOf(TheDisplay(m_display), static_cast<pid_t>(program.GetProcessId()), isWanted, timeLimit);
    }

    sDesktopWindow cDesktop::WaitForWindow(const cChildProcess& program, const std::string& title,
                                           const std::chrono::milliseconds timeLimit)
    {
        // Capturing the title by reference is enough, because the search is over before this call
        // returns.
        return WaitForWindow(program, [&](const std::string& each) { return each == title; }, timeLimit);
    }

    sDesktopWindow cDesktop::WaitForMessageBox(const cChildProcess&, const std::string& caption)
    {
        return WaitForWindowOf(TheDisplay(m_display), 0, [&](const std::string& each) { return each == caption; },
                               kChildTimeLimit);
    }

    std::string cDesktop::GetTitle(const sDesktopWindow window)
    {
        return GetName(TheDisplay(m_display), window.id);
    }

    bool cDesktop::IsShown(const sDesktopWindow window)
    {
        XWindowAttributes attributes{};
        // IsViewable requires the window and all its ancestors to be mapped, so a window inside a
        // hidden frame doesn't count as shown. For a window that no longer exists the request
        // fails and the answer is false.
        return XGetWindowAttributes(TheDisplay(m_display), window.id, &attributes) != 0 &&
               attributes.map_state == IsViewable;
    }

    void cDesktop::GetSize(const sDesktopWindow window, int& width, int& height)
    {
        // Starts at zero, so a window that no longer exists gives 0 x 0.
        XWindowAttributes attributes{};
        XGetWindowAttributes(TheDisplay(m_display), window.id, &attributes);
        width = attributes.width;
        height = attributes.height;
    }

    void cDesktop::GetPlace(const sDesktopWindow window, int& x, int& y)
    {
        Display* const display = TheDisplay(m_display);
        Window child = 0;
        x = 0;
        y = 0;
        // Translates the window's own corner (0, 0) into coordinates of the root window. The
        // position among the window's attributes wouldn't do, as it is relative to the parent,
        // which may be the window manager's frame.
        XTranslateCoordinates(display, window.id, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    }

    void cDesktop::GetIconSize(const sDesktopWindow window, long& width, long& height)
    {
        // The property holds width, height and then the pixels of each icon in turn, so its first
        // two items are the size of the first icon and the pixels needn't be fetched.
        const std::vector<long> size = ReadCardinals(TheDisplay(m_display), window.id, "_NET_WM_ICON", 2);
        width = size.size() == 2 ? size[0] : 0;
        height = size.size() == 2 ? size[1] : 0;
    }

    std::vector<sPixel> cDesktop::TakePicture(const sDesktopWindow window, const int width, const int height)
    {
        std::vector<sPixel> pixels;
        XImage* const image =
            XGetImage(TheDisplay(m_display), window.id, 0, 0, width, height, AllPlanes, ZPixmap);
        // The X server refuses the request when the window isn't viewable or the area reaches
        // beyond it.
        if (image == nullptr)
        {
            return pixels;
        }
        pixels.reserve(static_cast<size_t>(width) * height);
        // A picture read pixel by pixel through Xlib takes seconds in an instrumented build, long enough for the
        // duel on screen to move on; the usual 32-bit, little-endian layout is read straight from its rows.
        const bool isPlain32 = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
        for (int y = 0; y < height; ++y)
        {
            // Rows lie bytes_per_line apart, which may be more than the pixels need because of
            // padding.
            const char* const row = image->data + static_cast<size_t>(y) * image->bytes_per_line;
            for (int x = 0; x < width; ++x)
            {
                unsigned long value = 0;
                if (isPlain32)
                {
                    uint32_t word = 0;
                    // memcpy() reads the four bytes without asking for an aligned address or a
                    // matching pointer type.
                    std::memcpy(&word, row + static_cast<size_t>(x) * 4, sizeof(word));
                    value = word;
                }
                else
                {
                    value = XGetPixel(image, x, y);
                }
                // The masks tell where each channel lies in the pixel, so the order red, green,
                // blue comes out whatever the order in the image.
                pixels.push_back({Channel(value, image->red_mask), Channel(value, image->green_mask),
                                  Channel(value, image->blue_mask)});
            }
        }
        // Frees the pixel data along with the image, so no row pointer may be used after this.
        XDestroyImage(image);
        return pixels;
    }

    void cDesktop::WaitForFocus(const sDesktopWindow window)
    {
        // With --sync, xdotool returns only after the focus has changed. Its exit code is dropped,
        // so the caller isn't told when that fails.
        const std::string command = "xdotool windowfocus --sync " + std::to_string(window.id) + " >/dev/null 2>&1";
        std::system(command.c_str());
    }

    bool cDesktop::PressKey(const sDesktopWindow window, const std::string& key,
                            const std::chrono::milliseconds holdTime)
    {
        const std::string symbol = KeySymbol(key);
        // One command does it all in order: focus, key down, pause, key up. xdotool counts the
        // pause in seconds, so 250 ms becomes 0.250000; dividing by 1000 instead of 1000.0 would
        // cut it to 0.
        const std::string command = "xdotool windowfocus --sync " + std::to_string(window.id) + " keydown " +
                                    symbol + " sleep " + std::to_string(holdTime.count() / 1000.0) + " keyup " +
                                    symbol + " >/dev/null 2>&1";
        // The call returns only after the key has been released. The result is 0 only if the shell
        // could run xdotool and that ended without an error.
        return std::system(command.c_str()) == 0;
    }

    bool cDesktop::PressCloseButton(const sDesktopWindow window)
    {
        Display* const display = TheDisplay(m_display);
        // Builds the message by which a window manager asks a window to close. It is a request
        // that the program handles itself, so its normal way of shutting down is what gets tested.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window.id;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        // Format 32 says that the data is in the array of longs, whose first item names the
        // protocol and whose second is the time.
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the event goes to the client that created the window. Success
        // means only that the message could be sent, not that the window closed.
        const bool isSent = XSendEvent(display, window.id, False, NoEventMask, &event) != 0;
        // Xlib only queues the event; without the flush it could wait in the buffer until a later
        // call on this connection.
        XFlush(display);
        return isSent;
    }

    bool cDesktop::DismissMessageBox(const sDesktopWindow box)
    {
        // Here the key is pressed and released at once, without the hold time of PressKey().
        const std::string dismiss = "xdotool windowfocus --sync " + std::to_string(box.id) + " key Return";
        return std::system(dismiss.c_str()) == 0;
    }
}
