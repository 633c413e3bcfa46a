#pragma once

namespace tevrak::UserSettings::Internal
{
    // The back end's existence test: true when something of that name can be found.
    bool DoesFileExist(const char* path);
    // False for a folder, a pipe, a device or anything else that is not an ordinary file of bytes.
    bool IsRegularFile(const char* path);
}
