#pragma once

#include "UserOutput.h"

namespace tevrak::UserOutput::Internal
{
    // Shows the final text in a modal box owned by owner (or by no window), the back end's part.
    void ShowBox(Platform::sWindow* owner, const char* caption, const char* text);
}
