/*
 * Loads the duel's input files in a fixed order: input buffer, lookup of its inputs, action
 * registration, then key bindings. Each step returns its failure at once, so a failed call can
 * leave the duel and the bindings partly set up.
 */
#include "InputData.h"

#include <Logging/Logging.h>

#include <new>
#include <string>

namespace tevrak
{
    cResult LoadInputData(const char* const dataDirectory, cDuel& duel, Input::cKeyBindings& keyBindings,
                          const Input::ActionCallback onAction, void* const userData)
    {
        std::string inputBufferPath;
        std::string bindingsPath;
        // Joining the strings allocates and may throw; the failure becomes a result here.
        try
        {
            const std::string directory = dataDirectory;
            inputBufferPath = directory + "/InputBuffers/combat.inputbuffer";
            bindingsPath = directory + "/Input/duel.input";
        }
        catch (const std::bad_alloc&)
        {
            Logging::WriteError("There isn't enough memory for the paths of the input data");
            return Results::OutOfMemory;
        }

        if (const cResult result = duel.inputBuffer.Load(inputBufferPath.c_str()); result.IsFailure())
        {
            return result;
        }
        // Needs the loaded buffer, since the inputs are looked up in it.
        duel.FindInputs();

        // The ids are the eAction values from 0 up, the same numbers SwapKeyLayout rebinds by.
        for (int32_t id = 0; id < kActionCount; ++id)
        {
            if (const cResult result =
                    keyBindings.RegisterAction(GetActionName(static_cast<eAction>(id)), id, onAction, userData);
                result.IsFailure())
            {
                return result;
            }
        }

        std::string errorMessage;
        const cResult result = keyBindings.LoadBindings(bindingsPath.c_str(), &errorMessage);
        if (result.IsFailure())
        {
            Logging::WriteError("The key bindings couldn't be loaded: %s", errorMessage.c_str());
        }
        return result;
    }
}
