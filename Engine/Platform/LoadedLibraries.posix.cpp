#include "LoadedLibraries.posix.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>

namespace tevrak::Platform
{
    namespace
    {
        // Far more than a process of ours loads; any beyond it are kept by a later call.
        constexpr size_t kMostLibraries = 512;

        struct sLibraryNames
        {
            const char* names[kMostLibraries] = {};
            size_t count = 0;
        };

        int CollectName(dl_phdr_info* const info, size_t /*size*/, void* const data)
        {
            auto& libraries = *static_cast<sLibraryNames*>(data);
            // The program itself and the vDSO have no file name and are never unloaded.
            if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0')
            {
                return 0;
            }
            libraries.names[libraries.count++] = info->dlpi_name;
            return libraries.count == kMostLibraries ? 1 : 0;
        }
    }

    void KeepLoadedLibraries()
    {
        // The loader's lock is held while the list is walked, so the libraries are reopened after it.
        sLibraryNames libraries;
        dl_iterate_phdr(CollectName, &libraries);
        for (size_t i = 0; i < libraries.count; ++i)
        {
            // RTLD_NOLOAD only marks a library that is already loaded; the handle is never closed, by design.
            dlopen(libraries.names[i], RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        }
    }
}
