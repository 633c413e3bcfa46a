/*
 * Does the file work of replays with POSIX calls, passing the file descriptor around as the
 * handle. Calls that can fail put a sentence with the system's error text into reason and leave
 * logging to the caller.
 */
#include "cReplayFile.h"

#include <Platform/Text.h>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tevrak::ReplayFiles
{
    namespace
    {
        // Reads errno as it stands, so another system call put between the failure and this one
        // could change the message.
        std::string ErrorText()
        {
            return Platform::GetSystemErrorText(static_cast<uint32_t>(errno));
        }
    }

    sLocalTime GetLocalTimeNow()
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm counts years from 1900 and months from 0: 126 and 11 become 2026 and 12.
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    }

    bool MakeFolder(const char* const path, std::string& reason)
    {
        // A folder left by an earlier run gives EEXIST, which is no failure here.
        if (::mkdir(path, 0777) == 0 || errno == EEXIST)
        {
            return true;
        }
        reason = "The system failed to create the folder \"" + std::string(path) + "\": " + ErrorText();
        return false;
    }

    eCreation CreateNewFile(const char* const path, intptr_t& handle, std::string& reason)
    {
        // O_EXCL with O_CREAT makes the check and the creation one step, so a file that appears in
        // between is not overwritten.
        const int file = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0)
        {
            handle = file;
            return eCreation::Created;
        }
        if (errno == EEXIST)
        {
            return eCreation::Taken;
        }
        reason = "The system failed to create the file \"" + std::string(path) + "\": " + ErrorText();
        return eCreation::Failed;
    }

    bool WriteToFile(const intptr_t handle, const char* const path, const char* data, size_t size,
                     std::string& reason)
    {
        // write may accept only part: of 1000 bytes with 600 taken, the next turn sends the
        // remaining 400.
        while (size > 0)
        {
            const ssize_t count = ::write(static_cast<int>(handle), data, size);
            if (count < 0)
            {
                // A signal came before anything was written, so the same piece is tried again.
                if (errno == EINTR)
                {
                    continue;
                }
                reason = "The system failed to write to the file \"" + std::string(path) + "\": " + ErrorText();
                return false;
            }
            data += count;
            size -= static_cast<size_t>(count);
        }
        return true;
    }

    bool CutFile(const intptr_t handle, const char* const path, const uint64_t size, std::string& reason)
    {
        const int file = static_cast<int>(handle);
        // ftruncate leaves the write position alone. Cut from 500 to 300 bytes without the seek,
        // the next write would start at 500 and leave zeros between.
        if (::ftruncate(file, static_cast<off_t>(size)) != 0 || ::lseek(file, static_cast<off_t>(size), SEEK_SET) < 0)
        {
            reason = "The system failed to cut the file \"" + std::string(path) + "\" short: " + ErrorText();
            return false;
        }
        return true;
    }

    // The caller must forget the handle afterwards, since the system can give its number to the
    // next file opened.
    void CloseFile(const intptr_t handle)
    {
        ::close(static_cast<int>(handle));
    }
}
