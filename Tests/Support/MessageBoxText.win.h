#pragma once

#include "Desktop.h"

#include <string>

namespace tevrak::test
{
    // The message a box shows: Win32 lets another program read it, X11 does not.
    std::string ReadMessageBoxText(sDesktopWindow box);
}
