#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tevrak::Tools
{
    // Writes a data file the build makes: beside the target first, then renamed over it, so that a failed build
    // never leaves half a file, and the file of an earlier build is replaced (std::rename would refuse that on
    // Windows). False with the reason in error.
    inline bool WriteBuiltFile(const char* const path, const std::vector<unsigned char>& bytes, std::string& error)
    {
        const std::string partialPath = std::string(path) + ".partial";
        std::FILE* const file = std::fopen(partialPath.c_str(), "wb");
        if (file == nullptr)
        {
            error = "couldn't open " + partialPath + " for writing: " + std::strerror(errno);
            return false;
        }
        const bool isWritten = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        const bool isClosed = std::fclose(file) == 0;
        if (!isWritten || !isClosed)
        {
            error = "couldn't write " + partialPath + ": " + std::strerror(errno);
            std::remove(partialPath.c_str());
            return false;
        }
        std::error_code renameError;
        std::filesystem::rename(partialPath, path, renameError);
        if (renameError)
        {
            error = "couldn't write " + std::string(path) + ": " + renameError.message();
            std::remove(partialPath.c_str());
            return false;
        }
        return true;
    }
}
