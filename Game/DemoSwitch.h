#pragma once

namespace tevrak
{
    // The demo switch's rule for the value of "VANTREL_AUTOPLAY" (null when it is not set): on when the value
    // begins with the digit 1.
    bool IsDemoSwitchOn(const char* value);

    // Reads "VANTREL_AUTOPLAY" from the environment and applies the rule.
    bool ReadDemoSwitch();
}
