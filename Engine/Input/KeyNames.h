#pragma once

#include "InputTypes.h"

#include <string_view>

namespace tevrak::Input
{
    // The key's name as written in the code ("Space", "A", "Digit0", "MouseLeft", "Control", ...); "" for an
    // invalid code.
    const char* GetKeyName(eKey key);

    // The key with exactly this name (case-sensitive), or eKey::Count when there is none.
    eKey FindKey(std::string_view name);
}
