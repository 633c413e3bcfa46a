/*
 * Loads a whole regular file into one malloc'd block through a POSIX descriptor. ReadFileContents
 * opens the file and passes the descriptor to ReadOpenFile, which checks the kind and size,
 * allocates the block and has ReadWhole fill it. The helpers return early without cleaning up:
 * ReadFileContents frees the block on failure and closes the descriptor on either outcome. A
 * std::bad_alloc thrown while a message is built becomes an OutOfMemory result.
 */
#include "FileContents.h"

#include "FileContents.internal.h"
#include "Text.h"

#include <cerrno>
#include <cstdlib>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tevrak::Platform
{
    namespace
    {
        // One read() request moves at most this much on Linux anyway.
        constexpr uint64_t kLargestReadRequest = 0x7FFFF000;

        // Reads exactly size bytes, or fails with the reason: the system's text, or how early the file ended.
        bool ReadWhole(const int file, unsigned char* const data, const uint64_t size, std::string& reason)
        {
            uint64_t bytesRead = 0;
            // read may deliver fewer bytes than asked for, so each pass continues where the last
            // one stopped. A size of 0 makes no request and succeeds.
            while (bytesRead < size)
            {
                const uint64_t remaining = size - bytesRead;
                const ssize_t count =
                    ::read(file, data + bytesRead, remaining < kLargestReadRequest ? remaining : kLargestReadRequest);
                if (count < 0)
                {
                    // A signal came before any byte was moved; bytesRead is unchanged, so the same
                    // request is made again.
                    if (errno == EINTR)
                    {
                        continue;
                    }
                    reason = GetSystemErrorText(static_cast<uint32_t>(errno));
                    return false;
                }
                // A count of 0 is the end of the file, which then holds less than fstat reported.
                // Without this exit the loop would never end. With 60 of 100 bytes read, the
                // reason says that the file ended after 60 of 100 bytes.
                if (count == 0)
                {
                    reason = Internal::DescribeEarlyEnd(bytesRead, size);
                    return false;
                }
                bytesRead += static_cast<uint64_t>(count);
            }
            return true;
        }

        // Fills contents from an open descriptor. After a failed read, contents.data still points
        // to the partly filled block, which the caller has to free; the descriptor stays open in
        // every case.
        cResult ReadOpenFile(const int file, const char* const path, sFileContents& contents,
                             std::string* const errorMessage, const uint64_t sizeLimit)
        {
            struct stat status;
            if (::fstat(file, &status) != 0)
            {
                Internal::SetMessage(errorMessage, "The system failed to get the size of the file \"", path, "\": ",
                           GetSystemErrorText(static_cast<uint32_t>(errno)));
                return Results::Failure;
            }
            // A folder opens for reading here, but it is no file to load.
            if (S_ISDIR(status.st_mode))
            {
                Internal::SetMessage(errorMessage, "The system failed to open the file \"", path, "\" for reading: ",
                           GetSystemErrorText(EISDIR));
                return Results::Failure;
            }
            // A pipe, socket or device has no size to read by, and a pipe's reader could wait for ever.
            if (!S_ISREG(status.st_mode))
            {
                Internal::SetMessage(errorMessage, "The system failed to get the size of the file \"", path, "\": ",
                           GetSystemErrorText(ESPIPE));
                return Results::Failure;
            }

            if (Internal::IsOverSizeLimit(errorMessage, path, static_cast<uint64_t>(status.st_size), sizeLimit))
            {
                return Results::Failure;
            }
            contents.size = static_cast<uint64_t>(status.st_size);
            contents.data = std::malloc(contents.size);
            // malloc(0) may return null, so null is a failure only when bytes were asked for. An
            // empty file can therefore succeed with null data and size 0.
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
                Internal::SetMessage(errorMessage, "The system failed to read the contents of the file \"", path, "\": ",
                           reason);
                return Results::Failure;
            }
            return Results::Success;
        }
    }

    cResult ReadFileContents(const char* const path, sFileContents& contents, std::string* const errorMessage,
                             const uint64_t sizeLimit)
    {
        // Cleared first, so a failed open leaves an empty result and the free below can't meet a
        // pointer from before the call. A block that contents still held is not freed here.
        contents.data = nullptr;
        contents.size = 0;

        int file;
        do
        {
            // Without O_NONBLOCK, opening a pipe that no one writes to would wait for a writer for ever.
            file = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        } while (file < 0 && errno == EINTR);
        if (file < 0)
        {
            // Copied at once, because building the message may change errno and the return below
            // still needs the value.
            const int error = errno;
            try
            {
                Internal::SetMessage(errorMessage, "The system failed to open the file \"", path, "\" for reading: ",
                           GetSystemErrorText(static_cast<uint32_t>(error)));
            }
            catch (const std::bad_alloc&)
            {
                return Results::OutOfMemory;
            }
            // ENOTDIR means that a name before the last one in the path is not a folder, as in a/b
            // where a is a plain file, so the file can't exist either.
            return error == ENOENT || error == ENOTDIR ? Results::FileDoesntExist : Results::Failure;
        }

        cResult result = Results::Failure;
        // The exception is caught here so that control still reaches the free and the close below.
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
            // data is null if the failure came before the allocation, which free ignores. Clearing
            // it keeps a later Release() from freeing the block a second time.
            std::free(contents.data);
            contents.data = nullptr;
        }
        // The descriptor is released even when close() reports an error, so it is never retried.
        if (::close(file) != 0 && errorMessage != nullptr)
        {
            // The note is appended, so the reason of an earlier failure stays in front of it.
            // After a successful load it follows whatever text the caller's string already held.
            const int error = errno;
            try
            {
                *errorMessage += "\nThe system failed to close the file handle from \"";
                *errorMessage += path;
                *errorMessage += "\": ";
                *errorMessage += GetSystemErrorText(static_cast<uint32_t>(error));
            }
            catch (const std::bad_alloc&)
            {
                // A failed close never changes the result; only its note is lost.
            }
        }
        return result;
    }
}
