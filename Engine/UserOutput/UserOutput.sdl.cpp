#include "UserOutput.internal.h"

#include <SDL.h>

namespace tevrak::UserOutput::Internal
{
    void ShowBox(Platform::sWindow* const owner, const char* const caption, const char* const text)
    {
        // Fails at once without a display; the text is already on standard error then.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, reinterpret_cast<SDL_Window*>(owner));
    }
}
