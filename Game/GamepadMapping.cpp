/*
 * Loads the gamepad mapping from the data directory. A failure is logged and otherwise ignored, so
 * the game goes on with the keyboard.
 */
#include "cVantrel.h"

#include <Logging/Logging.h>

#include <new>
#include <string>

namespace tevrak
{
    void cVantrel::LoadGamepadMapping(const char* const dataDirectory)
    {
        std::string path;
        std::string errorMessage;
        try
        {
            path = std::string(dataDirectory) + "/Input/gamepad.mapping";
        }
        catch (const std::bad_alloc&)
        {
            Logging::WriteError("There isn't enough memory for the path of the gamepad mapping, so only the "
                                "keyboard plays");
            return;
        }
        if (const cResult result = m_gamepadBindings.LoadMapping(path.c_str(), m_keyBindings, &errorMessage);
            result.IsFailure())
        {
            Logging::WriteError("The gamepad mapping couldn't be loaded, so only the keyboard plays: %s",
                                result == Results::OutOfMemory ? "Out of memory" : errorMessage.c_str());
            return;
        }
        // LoadInputData takes the defaults too; taking them again once the mapping is loaded lets
        // them include its gamepad controls. The key bindings must be loaded by then.
        m_playerControls.TakeDefaults(m_keyBindings, m_gamepadBindings);
    }
}
