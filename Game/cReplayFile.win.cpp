/*
 * Gives replay storage its Windows file calls: making a folder, creating a file, writing, cutting
 * to a length and closing. Paths are converted from UTF-8 to UTF-16 for the wide functions.
 * CreateNewFile hands out the file handle as an intptr_t; WriteToFile and CutFile take it back,
 * and CloseFile ends its use. A failure is told by the return value, with a sentence in reason
 * that names the path and, where Windows gave an error, its text.
 */
#include "cReplayFile.h"

#include <Platform/Text.h>

#include <windows.h>

namespace tevrak::ReplayFiles
{
    namespace
    {
        std::string ErrorText(const DWORD errorCode)
        {
            return Platform::GetSystemErrorText(errorCode);
        }

        // wchar_t has 16 bits on Windows, so the characters need no conversion. The pointer is
        // into text and dies with it; a temporary string made in a call's arguments lasts until
        // that call has returned.
        const wchar_t* Wide(const std::u16string& text)
        {
            return reinterpret_cast<const wchar_t*>(text.c_str());
        }

        HANDLE ToHandle(const intptr_t handle)
        {
            return reinterpret_cast<HANDLE>(handle);
        }
    }

    sLocalTime GetLocalTimeNow()
    {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    }

    bool MakeFolder(const char* const path, std::string& reason)
    {
        if (CreateDirectoryW(Wide(Platform::Utf8ToUtf16(path)), nullptr) != 0)
        {
            return true;
        }
        const DWORD errorCode = GetLastError();
        if (errorCode == ERROR_ALREADY_EXISTS)
        {
            return true;
        }
        reason = "Windows failed to create the folder \"" + std::string(path) + "\": " + ErrorText(errorCode);
        return false;
    }

    // CREATE_NEW tests for the name and creates the file in one operation, so a file already there
    // is not overwritten. handle is set only for Created, and reason only for Failed.
    eCreation CreateNewFile(const char* const path, intptr_t& handle, std::string& reason)
    {
        // Others may read it while it is written, as a player opening it mid-run would.
        const HANDLE file = CreateFileW(Wide(Platform::Utf8ToUtf16(path)), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
        {
            handle = reinterpret_cast<intptr_t>(file);
            return eCreation::Created;
        }
        const DWORD errorCode = GetLastError();
        if (errorCode == ERROR_FILE_EXISTS || errorCode == ERROR_ALREADY_EXISTS)
        {
            return eCreation::Taken;
        }
        reason = "Windows failed to create the file \"" + std::string(path) + "\": " + ErrorText(errorCode);
        return eCreation::Failed;
    }

    bool WriteToFile(const intptr_t handle, const char* const path, const char* data, size_t size,
                     std::string& reason)
    {
        // An empty piece succeeds without a call. 2.5 GiB goes out as 1, 1 and 0.5 GiB, and a
        // failure midway leaves the earlier part in the file.
        while (size > 0)
        {
            // One WriteFile takes at most a DWORD's worth.
            const DWORD request = size < 0x40000000 ? static_cast<DWORD>(size) : 0x40000000;
            DWORD written = 0;
            if (WriteFile(ToHandle(handle), data, request, &written, nullptr) == 0)
            {
                reason = "Windows failed to write to the file \"" + std::string(path) + "\": " +
                         ErrorText(GetLastError());
                return false;
            }
            // Without this, a write that succeeds but takes nothing would repeat for ever.
            if (written == 0)
            {
                reason = "Windows failed to write to the file \"" + std::string(path) + "\": nothing was written";
                return false;
            }
            data += written;
            size -= written;
        }
        return true;
    }

    bool CutFile(const intptr_t handle, const char* const path, const uint64_t size, std::string& reason)
    {
        LARGE_INTEGER position;
        position.QuadPart = static_cast<LONGLONG>(size);
        // SetEndOfFile cuts at the file pointer, so the pointer has to move first. It stays there,
        // and the next write carries on from the new end.
        if (SetFilePointerEx(ToHandle(handle), position, nullptr, FILE_BEGIN) == 0 ||
            SetEndOfFile(ToHandle(handle)) == 0)
        {
            reason = "Windows failed to cut the file \"" + std::string(path) + "\" short: " +
                     ErrorText(GetLastError());
            return false;
        }
        return true;
    }

    void CloseFile(const intptr_t handle)
    {
        CloseHandle(ToHandle(handle));
    }
}
