/*
 * Reads a whole file as raw bytes, then deletes it; a file that can't be opened gives an empty
 * string.
 */
#include "OutputFile.h"

#include <fstream>
#include <sstream>

namespace tevrak::tools
{
    std::string TakeOutputFile(const std::filesystem::path& path)
    {
        std::ostringstream contents;
        {
            // The inner scope closes the file before it is removed, which Windows may refuse while
            // it is open.
            std::ifstream stream(path, std::ios::binary);
            contents << stream.rdbuf();
        }
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return contents.str();
    }
}
