#include "StartupArguments.h"

#include <Application/StartupArguments.win.h>

namespace tevrak::bench
{
    // Without a show command Windows would create the window hidden, out of reach of the keyboard.
    Application::sStartupArguments GetStartupArguments()
    {
        return Application::MakeStartupArguments(GetModuleHandleW(nullptr), "", SW_SHOWNORMAL);
    }
}
