#pragma once

#include <Input/cKeyBindings.h>
#include <Results/Results.h>

namespace tevrak
{
    // Registers the replay's controls on their fixed keys: Page Up and Page Down jump back and forward, Home
    // goes to the start, [ and ] halve and double the speed, T takes the fighter over. Stops at the first
    // failure, which has been logged.
    cResult RegisterReplayControls(Input::cKeyBindings& keyBindings, Input::ActionCallback callback, void* userData);
}
