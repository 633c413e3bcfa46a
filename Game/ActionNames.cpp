/*
 * Turns an action into its name through a table indexed by the enum's number.
 */
#include "eAction.h"

namespace tevrak
{
    namespace
    {
        // An entry's place is its action's number, so names must follow eAction's order; a name
        // missing at the end leaves a null pointer.
        constexpr const char* kActionNames[kAllActionCount] = {
            "MoveLeft", "MoveRight", "LightAttack", "HeavyAttack", "Dodge", "Jump", "Restart", "SwapLayout", "Quit",
            "Pause", "FrameStep", "FrameData", "StepBack", "SaveState", "LoadState", "PreviousStateSlot",
            "NextStateSlot", "MenuUp", "MenuDown", "MenuLeft", "MenuRight", "MenuChoose", "MenuBack", "SeekBack", "SeekForward", "SeekStart", "SlowDown", "SpeedUp", "TakeOver",
        };
    }

    const char* GetActionName(const eAction action)
    {
        const auto id = static_cast<int32_t>(action);
        return id >= 0 && id < kAllActionCount ? kActionNames[id] : "";
    }
}
