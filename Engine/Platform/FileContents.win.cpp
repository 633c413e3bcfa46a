/*
 * Gives the file loader its steps through the Win32 file calls, with the handle carried as an
 * integer in sOpenFile from the open to the close. Opening and sizing word their own errors, while
 * ReadSome and Close hand back the bare system code.
 */
#include "FileContents.internal.h"
#include "Text.h"

#include <windows.h>

namespace tevrak::Platform::Internal
{
    namespace
    {
        HANDLE GetHandle(const sOpenFile file)
        {
            return reinterpret_cast<HANDLE>(file.value);
        }
    }

    const char* const kReadFailure = "Windows failed to read the contents of the file \"";
    const char* const kCloseFailure = "Windows failed to close the file handle from \"";

    cResult OpenForReading(const char* const path, sOpenFile& file, std::string* const errorMessage)
    {
        const std::u16string widePath = Utf8ToUtf16(path);
        // Sharing only for reading means the open fails while another program has the file open
        // for writing, and none can open it for writing until Close. A folder fails here as well,
        // since opening one needs a flag that is not given.
        const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(widePath.c_str()), FILE_GENERIC_READ,
                                          FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
        {
            // Taken before the message is built, as later system calls may overwrite it.
            const DWORD error = GetLastError();
            SetMessage(errorMessage, "Windows failed to open the file \"", path, "\" for reading: ",
                       GetSystemErrorText(error));
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Results::FileDoesntExist
                                                                                  : Results::Failure;
        }
        file.value = reinterpret_cast<intptr_t>(handle);
        return Results::Success;
    }

    cResult GetReadableSize(const sOpenFile file, const char* const path, uint64_t& size,
                            std::string* const errorMessage)
    {
        LARGE_INTEGER fileSize{};
        if (!GetFileSizeEx(GetHandle(file), &fileSize))
        {
            const DWORD error = GetLastError();
            SetMessage(errorMessage, "Windows failed to get the size of the file \"", path, "\": ",
                       GetSystemErrorText(error));
            return Results::Failure;
        }
        size = static_cast<uint64_t>(fileSize.QuadPart);
        return Results::Success;
    }

    // A file under 4 GiB takes one request.
    bool ReadSome(const sOpenFile file, unsigned char* const data, const uint64_t remaining, uint64_t& count,
                  uint32_t& error)
    {
        // The cap keeps the cast from cutting off high bits: with 5,368,709,120 bytes remaining,
        // the first request is 4,294,967,295 and at least 1,073,741,825 are left for later calls.
        const DWORD request = remaining < MAXDWORD ? static_cast<DWORD>(remaining) : MAXDWORD;
        DWORD bytesRead = 0;
        if (!ReadFile(GetHandle(file), data, request, &bytesRead, nullptr))
        {
            error = GetLastError();
            return false;
        }
        // At the end of a file ReadFile succeeds with zero bytes, which becomes count 0.
        count = bytesRead;
        return true;
    }

    bool Close(const sOpenFile file, uint32_t& error)
    {
        if (!CloseHandle(GetHandle(file)))
        {
            error = GetLastError();
            return false;
        }
        return true;
    }
}
