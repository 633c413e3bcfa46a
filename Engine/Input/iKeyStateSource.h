#pragma once

#include "InputTypes.h"

namespace tevrak::Input
{
    // Where the key bindings learn whether a key or mouse button is physically down right now.
    class iKeyStateSource
    {
    public:
        virtual ~iKeyStateSource() = default;

        // Only called with valid key codes (below eKey::Count).
        virtual bool IsKeyDown(eKey key) const = 0;
    };

    // The back end's source: the operating system's current key and mouse button states. It may be read from
    // any thread. Defined by the input devices' library.
    const iKeyStateSource& GetSystemKeyStates();

    // A source in which no key is ever down, for key bindings that are never sampled (a run without a desktop).
    const iKeyStateSource& GetNoKeyStates();
}
