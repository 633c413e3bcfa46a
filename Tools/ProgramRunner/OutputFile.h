#pragma once

#include <filesystem>
#include <string>

namespace tevrak::tools
{
    // What a finished program wrote to a file of the runner's, which is removed after it is read.
    std::string TakeOutputFile(const std::filesystem::path& path);
}
