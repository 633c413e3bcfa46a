#pragma once

#include <Input/cKeyBindings.h>

namespace tevrak
{
    // Binds the other of the two built-in key layouts to the six fighting actions, and flips isLayoutB, true
    // for layout B; the other actions keep the keys of the key-bindings asset. A failed rebind is logged and
    // leaves the rows before it rebound and isLayoutB as it was; the next swap starts again from the first row.
    // False then.
    bool SwapKeyLayout(Input::cKeyBindings& keyBindings, bool& isLayoutB);
}
