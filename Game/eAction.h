#pragma once

#include <cstdint>

namespace tevrak
{
    // The ids the game registers its actions under; the names are those of the key-bindings asset.
    enum class eAction : int32_t
    {
        MoveLeft = 0,
        MoveRight = 1,
        LightAttack = 2,
        HeavyAttack = 3,
        Dodge = 4,
        Jump = 5,
        Restart = 6,
        SwapLayout = 7,
        Quit = 8,
        // The practice tools: none of them is the duel's, and none is recorded.
        Pause = 9,
        FrameStep = 10,
        FrameData = 11,
    };

    inline constexpr int32_t kActionCount = 12;

    // Indexed by id.
    const char* GetActionName(eAction action);
}
