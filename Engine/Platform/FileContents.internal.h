#pragma once

#include <cstdint>
#include <string>

// What both back ends' file loaders say, in the same words.
namespace tevrak::Platform::Internal
{
    // Replaces *errorMessage (when given) with first + path + second + detail.
    void SetMessage(std::string* errorMessage, const char* first, const char* path, const char* second,
                    const std::string& detail);

    // Whether a file of size bytes is more than sizeLimit; if so, *errorMessage (when given) says so.
    bool IsOverSizeLimit(std::string* errorMessage, const char* path, uint64_t size, uint64_t sizeLimit);

    // The reason a read fails when the file ends before the size it reported.
    std::string DescribeEarlyEnd(uint64_t bytesRead, uint64_t size);
}
