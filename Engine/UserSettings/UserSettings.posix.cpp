/*
 * Answers both questions with stat, which follows symbolic links, so a link counts as whatever it
 * points to.
 */
#include "UserSettings.internal.h"

#include <sys/stat.h>

namespace tevrak::UserSettings::Internal
{
    bool DoesFileExist(const char* const path)
    {
        struct stat status;
        return ::stat(path, &status) == 0;
    }

    bool IsRegularFile(const char* const path)
    {
        struct stat status;
        return ::stat(path, &status) == 0 && S_ISREG(status.st_mode);
    }
}
