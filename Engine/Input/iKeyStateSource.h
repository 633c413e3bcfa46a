#pragma once

#include "InputTypes.h"

#include <cstdint>

namespace tevrak::Input
{
    // How often each key or mouse button went down (repeats aside) since the presses were last taken,
    // indexed by key code; a count stops at 255.
    struct sKeyPresses
    {
        uint8_t counts[kKeyCount] = {};
    };

    // Where the pointer is over the window, as fractions of its client area from the top left corner.
    struct sPointer
    {
        float x = 0.0f;  // 0 at the left edge, towards 1 at the right
        float y = 0.0f;  // 0 at the top edge, towards 1 at the bottom
        bool isInWindow = false;
    };

    // Where the key bindings learn whether a key or mouse button is physically down right now, and which went
    // down since they last looked: a key pressed and released between two looks is down in neither state.
    class iKeyStateSource
    {
    public:
        virtual ~iKeyStateSource() = default;

        // Only called with valid key codes (below eKey::Count).
        virtual bool IsKeyDown(eKey key) const = 0;

        // The presses since the previous call, handed over once, taken before the states of the same look. A
        // state may show a press not yet handed over, or lag one that was: the key bindings allow for both. A
        // source that knows only states has none to give; its presses are those its states show.
        virtual sKeyPresses TakePresses() const { return {}; }

        // The pointer as the window's events last placed it; a source without one has it outside the window.
        virtual sPointer GetPointer() const { return {}; }
    };

    // The back end's source: the operating system's current key and mouse button states and the presses its
    // window saw. It may be read from any thread, its presses taken by one. Defined by the input devices'
    // library.
    const iKeyStateSource& GetSystemKeyStates();

    // A source in which no key is ever down, for key bindings that are never sampled (a run without a desktop).
    const iKeyStateSource& GetNoKeyStates();
}
