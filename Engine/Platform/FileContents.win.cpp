/*
 * Loads a whole file into one malloc'd block through a Win32 handle. ReadFileContents converts the
 * path to UTF-16 and opens it, ReadOpenFile checks the size against the limit and allocates, and
 * ReadWhole fills the block. Clean-up lies with ReadFileContents alone, which frees the block on
 * failure and closes the handle on either outcome. Each error code is fetched right after the call
 * that failed, before other calls can overwrite it.
 */
#include "FileContents.h"

#include "FileContents.internal.h"
#include "Text.h"

#include <windows.h>

#include <cstdlib>
#include <new>

namespace tevrak::Platform
{
    namespace
    {
        // Reads exactly size bytes, or fails with the reason: the system's text, or how early the file ended.
        // A file under 4 GiB takes one request; a request that brings fewer bytes is continued, and one that
        // brings none means the file ended before the size it reported.
        bool ReadWhole(const HANDLE file, unsigned char* const data, const uint64_t size, std::string& reason)
        {
            uint64_t bytesRead = 0;
            while (bytesRead < size)
            {
                const uint64_t remaining = size - bytesRead;
                // ReadFile takes a 32-bit count. A file of 5368709120 bytes (5 GiB) asks for
                // 4294967295 bytes first and, if all of them arrive, for the remaining 1073741825
                // next.
                const DWORD request = remaining < MAXDWORD ? static_cast<DWORD>(remaining) : MAXDWORD;
                DWORD count = 0;
                if (!ReadFile(file, data + bytesRead, request, &count, nullptr))
                {
                    reason = GetSystemErrorText(GetLastError());
                    return false;
                }
                // ReadFile reports success at the end of a file, so only the count shows it;
                // without this exit the loop would never end.
                if (count == 0)
                {
                    reason = Internal::DescribeEarlyEnd(bytesRead, size);
                    return false;
                }
                bytesRead += count;
            }
            return true;
        }

        // Expects an open handle and leaves it open. A failed read returns with the block still in
        // contents.data, for the caller to free.
        cResult ReadOpenFile(const HANDLE file, const char* const path, sFileContents& contents,
                             std::string* const errorMessage, const uint64_t sizeLimit)
        {
            LARGE_INTEGER size{};
            if (!GetFileSizeEx(file, &size))
            {
                const DWORD error = GetLastError();
                Internal::SetMessage(errorMessage, "Windows failed to get the size of the file \"", path, "\": ",
                           GetSystemErrorText(error));
                return Results::Failure;
            }

            if (Internal::IsOverSizeLimit(errorMessage, path, static_cast<uint64_t>(size.QuadPart), sizeLimit))
            {
                return Results::Failure;
            }
            contents.size = static_cast<uint64_t>(size.QuadPart);
            contents.data = std::malloc(contents.size);
            // An empty file asks malloc for 0 bytes, which may give null; that is no failure, and
            // the load then succeeds with null data and size 0.
            if (contents.data == nullptr && contents.size != 0)
            {
                if (errorMessage != nullptr)
                {
                    *errorMessage = "Failed to allocate " + std::to_string(contents.size) +
                                    " bytes to read in the file \"" + path + "\"";
                }
                return Results::OutOfMemory;
            }

            std::string reason;
            if (!ReadWhole(file, static_cast<unsigned char*>(contents.data), contents.size, reason))
            {
                Internal::SetMessage(errorMessage, "Windows failed to read the contents of the file \"", path, "\": ", reason);
                return Results::Failure;
            }
            return Results::Success;
        }
    }

    cResult ReadFileContents(const char* const path, sFileContents& contents, std::string* const errorMessage,
                             const uint64_t sizeLimit)
    {
        // Cleared before anything can fail, so the free below only ever meets null or a block
        // allocated during this call.
        contents.data = nullptr;
        contents.size = 0;

        // Declared outside the try block because the handle is used after it, while the converted
        // path is needed only for the open.
        HANDLE file = INVALID_HANDLE_VALUE;
        try
        {
            const std::u16string widePath = Utf8ToUtf16(path);
            // wchar_t has 16 bits on Windows, so the UTF-16 text is passed as it is.
            // FILE_SHARE_READ lets others read the file meanwhile, but the open fails if someone
            // already has it open for writing.
            file = CreateFileW(reinterpret_cast<const wchar_t*>(widePath.c_str()), FILE_GENERIC_READ,
                               FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
            if (file == INVALID_HANDLE_VALUE)
            {
                const DWORD error = GetLastError();
                Internal::SetMessage(errorMessage, "Windows failed to open the file \"", path, "\" for reading: ",
                           GetSystemErrorText(error));
                // A missing folder on the way counts as a missing file. Other errors, such as
                // denied access or a sharing conflict, don't show that the file is absent and give
                // Failure.
                return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Results::FileDoesntExist
                                                                                      : Results::Failure;
            }
        }
        catch (const std::bad_alloc&)
        {
            // There is no handle to close here: the exception came either from the path
            // conversion, before the open, or from building the message after the open had failed.
            return Results::OutOfMemory;
        }

        cResult result = Results::Failure;
        // Running out of memory for a message must not skip the free and the close below, so the
        // exception ends here.
        try
        {
            result = ReadOpenFile(file, path, contents, errorMessage, sizeLimit);
        }
        catch (const std::bad_alloc&)
        {
            result = Results::OutOfMemory;
        }
        if (result.IsFailure())
        {
            std::free(contents.data);
            contents.data = nullptr;
        }
        // CloseHandle stands first in the condition so that it runs even when no errorMessage was
        // given.
        if (!CloseHandle(file) && errorMessage != nullptr)
        {
            const DWORD error = GetLastError();
            try
            {
                *errorMessage += "\nWindows failed to close the file handle from \"";
                *errorMessage += path;
                *errorMessage += "\": ";
                *errorMessage += GetSystemErrorText(error);
            }
            catch (const std::bad_alloc&)
            {
                // A failed close never changes the result; only its note is lost.
            }
        }
        return result;
    }
}
