/*
 * Tests the first character alone, so "10" is on and "01" is off.
 */
#include "DemoSwitch.h"

namespace tevrak
{
    bool IsDemoSwitchOn(const char* const value)
    {
        return value != nullptr && value[0] == '1';
    }
}
