/*
 * Links the data; removing the run folder later deletes the link, not its target.
 */
#include "RunFolder.h"

namespace tevrak::test
{
    void cRunFolder::AddData(const std::string& builtData)
    {
        std::filesystem::create_directory_symlink(builtData, "data");
    }
}
