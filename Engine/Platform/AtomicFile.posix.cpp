#include "AtomicFile.h"

#include "Text.h"

#include <Logging/Logging.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace tevrak::Platform
{
    namespace
    {
        // Temporaries left behind by a crash are never reused; another name is tried instead.
        constexpr int kTemporaryNameAttempts = 100;

        cResult Fail(const char* const path, const char* const step, const std::string& temporary, const int error)
        {
            Logging::WriteError("The system failed to write the file \"%s\": %s (%s): %s", path, step,
                                temporary.c_str(), GetSystemErrorText(static_cast<uint32_t>(error)).c_str());
            return Results::Failure;
        }

        int OpenTemporary(const char* const path, std::string& temporary)
        {
            for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt)
            {
                temporary = std::string(path) + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) +
                            ".tmp";
                int descriptor;
                do
                {
                    descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                } while (descriptor < 0 && errno == EINTR);
                if (descriptor >= 0 || errno != EEXIST)
                {
                    return descriptor;
                }
            }
            errno = EEXIST;
            return -1;
        }

        bool WriteAll(const int descriptor, const unsigned char* bytes, size_t size)
        {
            while (size > 0)
            {
                const ssize_t written = ::write(descriptor, bytes, size);
                if (written < 0)
                {
                    if (errno == EINTR)
                    {
                        continue;
                    }
                    return false;
                }
                bytes += written;
                size -= static_cast<size_t>(written);
            }
            return true;
        }

        // Makes the rename itself survive a crash. A folder that can't be opened or flushed still holds the new
        // file, so this is done as well as the system allows and never fails the write.
        void FlushFolderOf(const char* const path)
        {
            const std::string file = path;
            const size_t slash = file.rfind('/');
            const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
            const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (descriptor >= 0)
            {
                ::fsync(descriptor);
                ::close(descriptor);
            }
        }
    }

    cResult WriteFileAtomically(const char* const path, const void* const bytes, const size_t size)
    {
        std::string temporary;
        const int descriptor = OpenTemporary(path, temporary);
        if (descriptor < 0)
        {
            return Fail(path, "couldn't create a temporary file", temporary, errno);
        }
        const char* failedStep = nullptr;
        if (!WriteAll(descriptor, static_cast<const unsigned char*>(bytes), size))
        {
            failedStep = "couldn't write the temporary file";
        }
        else if (::fsync(descriptor) != 0)
        {
            failedStep = "couldn't flush the temporary file to the disk";
        }
        int error = errno;
        if (::close(descriptor) != 0 && failedStep == nullptr)
        {
            failedStep = "couldn't close the temporary file";
            error = errno;
        }
        if (failedStep == nullptr && ::rename(temporary.c_str(), path) != 0)
        {
            failedStep = "couldn't rename the temporary file over it";
            error = errno;
        }
        if (failedStep != nullptr)
        {
            ::unlink(temporary.c_str());
            return Fail(path, failedStep, temporary, error);
        }
        FlushFolderOf(path);
        return Results::Success;
    }
}
