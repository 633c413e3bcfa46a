#pragma once

#include "Text.h"

#include <windows.h>

#include <string>

namespace tevrak::Platform
{
    // The system's description of the calling thread's last error; taken at once, before anything else can
    // overwrite it.
    inline std::string GetLastErrorText()
    {
        return GetSystemErrorText(GetLastError());
    }
}
