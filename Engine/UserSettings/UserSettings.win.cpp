/*
 * Converts the UTF-8 path to UTF-16 for the wide Windows calls, then tests existence by a
 * directory search and the kind of file by its attributes.
 */
#include "UserSettings.internal.h"

#include <Platform/Text.h>

#include <windows.h>

#include <string>

namespace tevrak::UserSettings::Internal
{
    bool DoesFileExist(const char* const path)
    {
        const std::u16string widePath = Platform::Utf8ToUtf16(path);
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileW(reinterpret_cast<const wchar_t*>(widePath.c_str()), &found);
        if (search == INVALID_HANDLE_VALUE)
        {
            return false;
        }
        // A search handle must be closed with FindClose; CloseHandle does not fit it.
        FindClose(search);
        return true;
    }

    bool IsRegularFile(const char* const path)
    {
        const std::u16string widePath = Platform::Utf8ToUtf16(path);
        const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(widePath.c_str()));
        // A failed lookup counts as not regular.
        return attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
    }
}
