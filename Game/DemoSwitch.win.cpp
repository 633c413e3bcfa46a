#include "DemoSwitch.h"

#include <windows.h>

#include <new>

namespace tevrak
{
    // The C run-time this program links (the system's msvcrt.dll) has no _dupenv_s, so the value is copied
    // from the process environment by the system itself, into a buffer of ours.
    bool ReadDemoSwitch()
    {
        constexpr char kName[] = "VANTREL_AUTOPLAY";
        // The size with the terminating zero; 0 when the variable is not set.
        const DWORD size = GetEnvironmentVariableA(kName, nullptr, 0);
        if (size == 0)
        {
            return false;
        }
        char* const value = new (std::nothrow) char[size];
        if (value == nullptr)
        {
            return false;
        }
        // The variable may have grown or gone since the first call: only a complete copy counts.
        const DWORD length = GetEnvironmentVariableA(kName, value, size);
        const bool isOn = length < size && IsDemoSwitchOn(value);
        delete[] value;
        return isOn;
    }
}
