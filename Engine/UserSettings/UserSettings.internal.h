#pragma once

#include "UserSettings.h"

#include <Results/Results.h>

#include <string>

namespace tevrak::UserSettings::Internal
{
    // The outcome of this process's one load of the file, which runs now if it hasn't yet.
    cResult GetLoadResult();
    // The global the file assigns for the setting.
    const char* GetName(eSetting setting);
    // The value as the file writes it (true or false for a switch, nil for a frame-rate cap of none).
    std::string FormatValue(eSetting setting, uint16_t value);
}
