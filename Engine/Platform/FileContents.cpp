#include "FileContents.h"

#include <cstdlib>

namespace tevrak::Platform
{
    void sFileContents::Release()
    {
        std::free(data);
        data = nullptr;
        size = 0;
    }
}
