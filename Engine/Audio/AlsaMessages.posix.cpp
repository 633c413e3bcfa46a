#include "AlsaMessages.posix.h"

#include <dlfcn.h>

namespace tevrak::Audio
{
    namespace
    {
        // ALSA's own types, so that its headers need not be installed to build the game.
        using tErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                       const char* format, ...);
        using tSetErrorHandler = int (*)(tErrorHandler handler);

        void Drop(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                  const char* /*format*/, ...)
        {
        }
    }

    void SilenceAlsaMessages()
    {
        // The library SDL's ALSA driver opens, so the handler set here is the one it uses. It is never closed:
        // the handler must stay for every later call into the library.
        static void* const s_library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (s_library == nullptr)
        {
            return;
        }
        if (const auto setErrorHandler =
                reinterpret_cast<tSetErrorHandler>(dlsym(s_library, "snd_lib_error_set_handler")))
        {
            setErrorHandler(&Drop);
        }
    }
}
