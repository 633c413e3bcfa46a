/*
 * Returns value-initialized arguments, as no show command is needed here.
 */
#include "StartupArguments.h"

namespace tevrak::bench
{
    Application::sStartupArguments GetStartupArguments()
    {
        return {};
    }
}
