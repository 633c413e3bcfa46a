/*
 * Copies the data with its subfolders, so the program works on its own copy.
 */
#include "RunFolder.h"

#include "ChildProcess.h"

namespace tevrak::test
{
    void cRunFolder::AddData(const std::string& builtData)
    {
        std::filesystem::copy(HostPath(builtData), "data", std::filesystem::copy_options::recursive);
    }
}
