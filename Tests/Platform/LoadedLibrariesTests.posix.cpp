/*
 * Loads two libraries, one before and one after KeepLoadedLibraries(), closes both, and asks the
 * loader which is still in memory.
 */
#include <Platform/LoadedLibraries.posix.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace
{
    bool IsLoaded(const char* path)
    {
        // RTLD_NOLOAD gives a handle only for a library that is already in memory. That handle
        // adds a reference, so it must be closed or the question itself would keep the library
        // loaded.
        void* handle = dlopen(path, RTLD_LAZY | RTLD_NOLOAD);
        if (handle != nullptr)
        {
            dlclose(handle);
        }
        return handle != nullptr;
    }
}

TEST(KeepLoadedLibraries, ALibraryLoadedBeforeStaysLoadedWhenClosedAndOneLoadedAfterDoesNot)
{
    void* kept = dlopen(TEVRAK_TEST_LIBRARY_KEPT, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(kept, nullptr) << dlerror();
    tevrak::Platform::KeepLoadedLibraries();
    void* later = dlopen(TEVRAK_TEST_LIBRARY_LATER, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(later, nullptr) << dlerror();

    EXPECT_EQ(dlclose(kept), 0);
    EXPECT_EQ(dlclose(later), 0);

    EXPECT_TRUE(IsLoaded(TEVRAK_TEST_LIBRARY_KEPT));
    EXPECT_FALSE(IsLoaded(TEVRAK_TEST_LIBRARY_LATER));
}
