#include "FileContents.h"

#include "FileContents.internal.h"
#include "Text.h"

#include <cstdlib>
#include <new>

namespace tevrak::Platform
{
    namespace
    {
        bool IsOverSizeLimit(std::string* const errorMessage, const char* const path, const uint64_t size,
                             const uint64_t sizeLimit)
        {
            if (size <= sizeLimit)
            {
                return false;
            }
            Internal::SetMessage(errorMessage, "The file \"", path, "\" is too large to read: ",
                                 std::to_string(size) + " bytes, where at most " + std::to_string(sizeLimit) +
                                     " are read");
            return true;
        }

        // Reads exactly size bytes, or fails with the reason: the system's text, or how early the file ended.
        // A request that brings fewer bytes is continued, and one that brings none means the file ended before
        // the size it reported.
        bool ReadWhole(const Internal::sOpenFile file, unsigned char* const data, const uint64_t size,
                       std::string& reason)
        {
            uint64_t bytesRead = 0;
            while (bytesRead < size)
            {
                uint64_t count = 0;
                uint32_t error = 0;
                if (!Internal::ReadSome(file, data + bytesRead, size - bytesRead, count, error))
                {
                    reason = GetSystemErrorText(error);
                    return false;
                }
                if (count == 0)
                {
                    reason = "The file ended after " + std::to_string(bytesRead) + " of " + std::to_string(size) +
                             " bytes";
                    return false;
                }
                bytesRead += count;
            }
            return true;
        }

        cResult ReadOpenFile(const Internal::sOpenFile file, const char* const path, sFileContents& contents,
                             std::string* const errorMessage, const uint64_t sizeLimit)
        {
            uint64_t size = 0;
            if (const cResult result = Internal::GetReadableSize(file, path, size, errorMessage); result.IsFailure())
            {
                return result;
            }
            if (IsOverSizeLimit(errorMessage, path, size, sizeLimit))
            {
                return Results::Failure;
            }
            contents.size = size;
            contents.data = std::malloc(contents.size);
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
                Internal::SetMessage(errorMessage, Internal::kReadFailure, path, "\": ", reason);
                return Results::Failure;
            }
            return Results::Success;
        }
    }

    cResult ReadFileContents(const char* const path, sFileContents& contents, std::string* const errorMessage,
                             const uint64_t sizeLimit)
    {
        contents.data = nullptr;
        contents.size = 0;

        Internal::sOpenFile file;
        try
        {
            if (const cResult result = Internal::OpenForReading(path, file, errorMessage); result.IsFailure())
            {
                return result;
            }
        }
        catch (const std::bad_alloc&)
        {
            return Results::OutOfMemory;
        }

        cResult result = Results::Failure;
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
        // The file is released even when closing it reports an error, so the close is never retried.
        if (uint32_t error = 0; !Internal::Close(file, error) && errorMessage != nullptr)
        {
            try
            {
                *errorMessage += "\n";
                *errorMessage += Internal::kCloseFailure;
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

    cResult ReadTextFile(const char* const path, std::string& text, std::string* const errorMessage,
                         const uint64_t sizeLimit)
    {
        text.clear();
        sFileContents contents;
        const cResult result = ReadFileContents(path, contents, errorMessage, sizeLimit);
        if (result == Results::FileDoesntExist)
        {
            return Results::Success;
        }
        if (result.IsFailure())
        {
            return result;
        }
        try
        {
            text.assign(static_cast<const char*>(contents.data), static_cast<size_t>(contents.size));
        }
        catch (const std::bad_alloc&)
        {
            contents.Release();
            return Results::OutOfMemory;
        }
        contents.Release();
        return Results::Success;
    }

    void sFileContents::Release()
    {
        // free ignores null, and clearing both fields lets the same holder be released twice or
        // filled again.
        std::free(data);
        data = nullptr;
        size = 0;
    }

    namespace Internal
    {
        void SetMessage(std::string* const errorMessage, const char* const first, const char* const path,
                        const char* const second, const std::string& detail)
        {
            if (errorMessage != nullptr)
            {
                *errorMessage = first;
                *errorMessage += path;
                *errorMessage += second;
                *errorMessage += detail;
            }
        }
    }
}
