#pragma once

#include <Results/Results.h>

#include <cstdint>
#include <string>

namespace tevrak::Platform
{
    struct sFileContents
    {
        void* data = nullptr;  // malloc'd; the holder frees it with Release()
        uint64_t size = 0;

        void Release();
    };

    // Loads a whole file into one heap block. Logs nothing: on failure, errorMessage (if given) is replaced
    // by a message naming the file and the system's reason; a failed close appends a line to it. A file larger
    // than sizeLimit bytes is refused before anything is allocated for it.
    cResult ReadFileContents(const char* path, sFileContents& contents, std::string* errorMessage = nullptr,
                             uint64_t sizeLimit = UINT64_MAX);

    // The whole file as text, as ReadFileContents reads it; empty, and a success, when there is no such file
    // (a file the game edits may not have been written yet). Results::OutOfMemory when the text can't be held.
    cResult ReadTextFile(const char* path, std::string& text, std::string* errorMessage = nullptr,
                         uint64_t sizeLimit = UINT64_MAX);
}
