#include "AtomicFile.h"

#include "Text.h"

#include <Logging/Logging.h>

#include <windows.h>

#include <string>

namespace tevrak::Platform
{
    namespace
    {
        // Temporaries left behind by a crash are never reused; another name is tried instead.
        constexpr int kTemporaryNameAttempts = 100;

        cResult Fail(const char* const path, const char* const step, const std::string& temporary,
                     const DWORD error)
        {
            Logging::WriteError("Windows failed to write the file \"%s\": %s (%s): %s", path, step,
                                temporary.c_str(), GetSystemErrorText(error).c_str());
            return Results::Failure;
        }

        const wchar_t* Wide(const std::u16string& text)
        {
            return reinterpret_cast<const wchar_t*>(text.c_str());
        }

        HANDLE CreateTemporary(const char* const path, std::string& temporary, std::u16string& wideTemporary)
        {
            for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt)
            {
                temporary = std::string(path) + "." + std::to_string(GetCurrentProcessId()) + "-" +
                            std::to_string(attempt) + ".tmp";
                wideTemporary = Utf8ToUtf16(temporary.c_str());
                const HANDLE handle = CreateFileW(Wide(wideTemporary), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                  FILE_ATTRIBUTE_NORMAL, nullptr);
                if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
                {
                    return handle;
                }
            }
            SetLastError(ERROR_FILE_EXISTS);
            return INVALID_HANDLE_VALUE;
        }

        bool WriteAll(const HANDLE handle, const unsigned char* bytes, size_t size)
        {
            while (size > 0)
            {
                const DWORD request = size < MAXDWORD ? static_cast<DWORD>(size) : MAXDWORD;
                DWORD written = 0;
                if (!WriteFile(handle, bytes, request, &written, nullptr))
                {
                    return false;
                }
                bytes += written;
                size -= written;
            }
            return true;
        }
    }

    cResult WriteFileAtomically(const char* const path, const void* const bytes, const size_t size)
    {
        std::string temporary;
        std::u16string wideTemporary;
        const HANDLE handle = CreateTemporary(path, temporary, wideTemporary);
        if (handle == INVALID_HANDLE_VALUE)
        {
            return Fail(path, "couldn't create a temporary file", temporary, GetLastError());
        }
        const char* failedStep = nullptr;
        if (!WriteAll(handle, static_cast<const unsigned char*>(bytes), size))
        {
            failedStep = "couldn't write the temporary file";
        }
        else if (!FlushFileBuffers(handle))
        {
            failedStep = "couldn't flush the temporary file to the disk";
        }
        DWORD error = GetLastError();
        if (!CloseHandle(handle) && failedStep == nullptr)
        {
            failedStep = "couldn't close the temporary file";
            error = GetLastError();
        }
        if (failedStep == nullptr && !MoveFileExW(Wide(wideTemporary), Wide(Utf8ToUtf16(path)),
                                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        {
            failedStep = "couldn't rename the temporary file over it";
            error = GetLastError();
        }
        if (failedStep != nullptr)
        {
            DeleteFileW(Wide(wideTemporary));
            return Fail(path, failedStep, temporary, error);
        }
        return Results::Success;
    }
}
