/*
 * Hands getenv's result straight on; null, for an unset variable, means off.
 */
#include "DemoSwitch.h"

#include <cstdlib>

namespace tevrak
{
    bool ReadDemoSwitch()
    {
        return IsDemoSwitchOn(std::getenv("VANTREL_AUTOPLAY"));
    }
}
