#pragma once

#include <Results/Results.h>

#include <cstdint>
#include <string>

// The file loader is written once; each back end gives only these steps, and its own words in the messages.
namespace tevrak::Platform::Internal
{
    // A file the back end has open: its descriptor or handle.
    struct sOpenFile
    {
        intptr_t value = -1;
    };

    // The start of the message for a read that failed, before the path, and of the line added for a close
    // that failed, the system named as each back end names it.
    extern const char* const kReadFailure;
    extern const char* const kCloseFailure;

    // Opens the file for reading; on failure *errorMessage (when given) says why, and a file or folder on the
    // path that doesn't exist is Results::FileDoesntExist.
    cResult OpenForReading(const char* path, sOpenFile& file, std::string* errorMessage);

    // The size of an open file that can be read whole; on failure *errorMessage (when given) says why.
    cResult GetReadableSize(sOpenFile file, const char* path, uint64_t& size, std::string* errorMessage);

    // Reads what one request of the system moves, at most remaining bytes; count 0 means the file ended. False
    // with the system's error code.
    bool ReadSome(sOpenFile file, unsigned char* data, uint64_t remaining, uint64_t& count, uint32_t& error);

    // Closes the file, which is released even when that fails. False with the system's error code.
    bool Close(sOpenFile file, uint32_t& error);

    // Replaces *errorMessage (when given) with first + path + second + detail.
    void SetMessage(std::string* errorMessage, const char* first, const char* path, const char* second,
                    const std::string& detail);
}
