/*
 * Turns an action into its name by using its number as a table index; numbers outside the table
 * give an empty string.
 */
#include "eAction.h"

namespace tevrak
{
    namespace
    {
        constexpr const char* kActionNames[kActionCount] = {
            "MoveLeft", "MoveRight", "LightAttack", "HeavyAttack", "Dodge", "Jump", "Restart", "SwapLayout", "Quit",
            "Pause", "FrameStep", "FrameData",
        };
    }

    const char* GetActionName(const eAction action)
    {
        const auto id = static_cast<int32_t>(action);
        return id >= 0 && id < kActionCount ? kActionNames[id] : "";
    }
}
