/*
 * Frees a loaded file's block and words the failure messages that the platform loaders share, so a
 * refused size or a file that ends early reads the same from each of them.
 */
#include "FileContents.h"

#include "FileContents.internal.h"

#include <cstdlib>

namespace tevrak::Platform
{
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

        bool IsOverSizeLimit(std::string* const errorMessage, const char* const path, const uint64_t size,
                             const uint64_t sizeLimit)
        {
            // The limit itself is still allowed: with a limit of 100, a file of 100 bytes passes
            // and one of 101 is refused.
            if (size <= sizeLimit)
            {
                return false;
            }
            SetMessage(errorMessage, "The file \"", path, "\" is too large to read: ",
                       std::to_string(size) + " bytes, where at most " + std::to_string(sizeLimit) + " are read");
            return true;
        }

        std::string DescribeEarlyEnd(const uint64_t bytesRead, const uint64_t size)
        {
            return "The file ended after " + std::to_string(bytesRead) + " of " + std::to_string(size) + " bytes";
        }
    }
}
