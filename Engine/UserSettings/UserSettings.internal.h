#pragma once

namespace tevrak::UserSettings::Internal
{
    // The back end's existence test: true when something of that name can be found.
    bool DoesFileExist(const char* path);
}
