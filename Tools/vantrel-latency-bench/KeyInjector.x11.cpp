/*
 * Sends key presses and releases to an X display through the XTest extension, so that they reach
 * the focused window as keyboard input does. Open makes the connection that the other two methods
 * work on, so it has to succeed before either is called. FocusWindow comes next, since a faked key
 * names no window and goes wherever the keyboard focus is. SendKey then sends one half of a
 * keystroke for each call, so a tap takes two calls.
 */
#include "KeyInjector.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
// X's own Success would hide the engine's.
#undef Success

#include <cstdio>
#include <cstring>

namespace tevrak::bench
{
    namespace
    {
        Display* AsX(void* display)
        {
            return static_cast<Display*>(display);
        }

        bool HasTitleStart(Display* display, const Window window, const char* const titleStart)
        {
            XTextProperty name{};
            if (XGetWMName(display, window, &name) == 0 || name.value == nullptr)
            {
                return false;
            }
            // Only the length of titleStart is compared, so "Vantrel" also matches a longer title
            // that begins with it.
            const bool isMatch = std::strncmp(reinterpret_cast<const char*>(name.value), titleStart,
                                              std::strlen(titleStart)) == 0;
            XFree(name.value);
            return isMatch;
        }
    }

    cKeyInjector::~cKeyInjector()
    {
        if (m_system != nullptr)
        {
            XCloseDisplay(AsX(m_system));
        }
    }

    cResult cKeyInjector::Open()
    {
        Display* const display = XOpenDisplay(nullptr);
        if (display == nullptr)
        {
            std::fprintf(stderr, "The display \"%s\" could not be opened\n", XDisplayName(nullptr));
            return Results::Failure;
        }
        // Kept before the extension is checked, so that the destructor closes the connection even
        // when Open fails below.
        m_system = display;
        int eventBase = 0;
        int errorBase = 0;
        int major = 0;
        int minor = 0;
        if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        {
            std::fprintf(stderr, "The display has no test extension to press keys with\n");
            return Results::Failure;
        }
        return Results::Success;
    }

    cResult cKeyInjector::FocusWindow(const char* const titleStart)
    {
        Display* const display = AsX(m_system);
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int childCount = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &childCount) == 0)
        {
            return Results::Failure;
        }
        // Only direct children of the root window are looked at, and the first match in the
        // server's order ends the search.
        Window found = 0;
        for (unsigned int i = 0; i < childCount && found == 0; ++i)
        {
            if (HasTitleStart(display, children[i], titleStart))
            {
                found = children[i];
            }
        }
        if (children != nullptr)
        {
            XFree(children);
        }
        if (found == 0)
        {
            return Results::Failure;
        }
        XSetInputFocus(display, found, RevertToParent, CurrentTime);
        // Waits until the server has handled the focus change, so that a key sent next cannot
        // overtake it.
        XSync(display, False);
        m_window = found;
        return Results::Success;
    }

    cResult cKeyInjector::SendKey(const char* const keyName, const bool isDown)
    {
        Display* const display = AsX(m_system);
        const KeySym symbol = XStringToKeysym(keyName);
        // No key has code 0, so an unknown name and a symbol missing from the keyboard's map both
        // end in the failure below.
        const KeyCode code = symbol != NoSymbol ? XKeysymToKeycode(display, symbol) : 0;
        if (code == 0 || !XTestFakeKeyEvent(display, code, isDown ? True : False, CurrentTime))
        {
            return Results::Failure;
        }
        // Xlib buffers requests; without the flush the key could stay in this process while its
        // latency is already being timed.
        XFlush(display);
        return Results::Success;
    }
}
