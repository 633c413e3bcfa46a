/*
 * Gives the file loader its steps on POSIX systems: the descriptor from OpenForReading travels in
 * sOpenFile to the size check, the reads and the close. The size check also turns away what is not
 * a regular file, which the open alone can let through. Opening and sizing word their own errors,
 * while ReadSome and Close hand back the bare errno.
 */
#include "FileContents.internal.h"
#include "Text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tevrak::Platform::Internal
{
    namespace
    {
        // One read() request moves at most this much on Linux anyway.
        constexpr uint64_t kLargestReadRequest = 0x7FFFF000;

        int GetDescriptor(const sOpenFile file)
        {
            return static_cast<int>(file.value);
        }
    }

    const char* const kReadFailure = "The system failed to read the contents of the file \"";
    const char* const kCloseFailure = "The system failed to close the file handle from \"";

    cResult OpenForReading(const char* const path, sOpenFile& file, std::string* const errorMessage)
    {
        int descriptor;
        do
        {
            // Without O_NONBLOCK, opening a pipe that no one writes to would wait for a writer for ever.
            descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        } while (descriptor < 0 && errno == EINTR);
        if (descriptor < 0)
        {
            // Saved first, because building the message may change errno and the result below
            // still depends on it.
            const int error = errno;
            SetMessage(errorMessage, "The system failed to open the file \"", path, "\" for reading: ",
                       GetSystemErrorText(static_cast<uint32_t>(error)));
            return error == ENOENT || error == ENOTDIR ? Results::FileDoesntExist : Results::Failure;
        }
        file.value = descriptor;
        return Results::Success;
    }

    cResult GetReadableSize(const sOpenFile file, const char* const path, uint64_t& size,
                            std::string* const errorMessage)
    {
        struct stat status;
        if (::fstat(GetDescriptor(file), &status) != 0)
        {
            SetMessage(errorMessage, "The system failed to get the size of the file \"", path, "\": ",
                       GetSystemErrorText(static_cast<uint32_t>(errno)));
            return Results::Failure;
        }
        // A folder opens for reading here, but it is no file to load.
        if (S_ISDIR(status.st_mode))
        {
            SetMessage(errorMessage, "The system failed to open the file \"", path, "\" for reading: ",
                       GetSystemErrorText(EISDIR));
            return Results::Failure;
        }
        // A pipe, socket or device has no size to read by, and a pipe's reader could wait for ever.
        if (!S_ISREG(status.st_mode))
        {
            SetMessage(errorMessage, "The system failed to get the size of the file \"", path, "\": ",
                       GetSystemErrorText(ESPIPE));
            return Results::Failure;
        }
        // The size at this moment only; if the file shrinks afterwards, ReadSome meets the end
        // early and gives count 0.
        size = static_cast<uint64_t>(status.st_size);
        return Results::Success;
    }

    bool ReadSome(const sOpenFile file, unsigned char* const data, const uint64_t remaining, uint64_t& count,
                  uint32_t& error)
    {
        ssize_t bytesRead;
        // A signal that interrupts read() before it moved a byte gives EINTR, so asking again
        // loses nothing. With 3,000,000,000 bytes remaining the request is capped at
        // 2,147,479,552; a shorter count is a success too, and the next call goes on from the
        // file's own position.
        do
        {
            bytesRead = ::read(GetDescriptor(file), data,
                               remaining < kLargestReadRequest ? remaining : kLargestReadRequest);
        } while (bytesRead < 0 && errno == EINTR);
        if (bytesRead < 0)
        {
            error = static_cast<uint32_t>(errno);
            return false;
        }
        count = static_cast<uint64_t>(bytesRead);
        return true;
    }

    bool Close(const sOpenFile file, uint32_t& error)
    {
        // Not repeated on EINTR: Linux has freed the descriptor by then, and a second close could
        // hit one that another thread was just given.
        if (::close(GetDescriptor(file)) != 0)
        {
            error = static_cast<uint32_t>(errno);
            return false;
        }
        return true;
    }
}
