#pragma once

#include "cDuel.h"

#include <Input/cKeyBindings.h>
#include <Results/Results.h>

namespace tevrak
{
    // What start-up does with the input data under dataDirectory: loads the input buffer file into the duel,
    // finds its four buffered inputs, registers the nine actions with the key bindings (each event goes to
    // onAction with userData) and loads the key bindings. Stops at the first failure, which has been logged.
    cResult LoadInputData(const char* dataDirectory, cDuel& duel, Input::cKeyBindings& keyBindings,
                          Input::ActionCallback onAction, void* userData);
}
