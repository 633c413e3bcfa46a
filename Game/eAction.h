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
        StepBack = 12,
        // The menus' own, on keys of the game's that no layout changes: never the duel's, never recorded.
        MenuUp = 13,
        MenuDown = 14,
        MenuLeft = 15,
        MenuRight = 16,
        MenuChoose = 17,
        MenuBack = 18,
    };

    // The actions of the key-bindings asset, ids 0 to 12.
    inline constexpr int32_t kActionCount = 13;
    // Every action the game registers: the asset's, then the menus'.
    inline constexpr int32_t kAllActionCount = 19;

    constexpr bool IsMenuAction(const eAction action)
    {
        return static_cast<int32_t>(action) >= kActionCount && static_cast<int32_t>(action) < kAllActionCount;
    }

    // Indexed by id.
    const char* GetActionName(eAction action);
}
