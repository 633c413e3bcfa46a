#pragma once

#include <Application/iApplication.h>

namespace tevrak::bench
{
    // What the game starts with when this program, not the system, hands it over: a window shown as usual.
    Application::sStartupArguments GetStartupArguments();
}
