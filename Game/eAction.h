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
        // The save states: save to and load from the chosen slot, and choose the slot before or after it.
        SaveState = 13,
        LoadState = 14,
        PreviousStateSlot = 15,
        NextStateSlot = 16,
        // The menus' own, on keys of the game's that no layout changes: never the duel's, never recorded.
        MenuUp = 17,
        MenuDown = 18,
        MenuLeft = 19,
        MenuRight = 20,
        MenuChoose = 21,
        MenuBack = 22,
        // Watching a replay: seeking, its speed and taking the fighter over, on fixed keys as the menus'.
        SeekBack = 23,
        SeekForward = 24,
        SeekStart = 25,
        SlowDown = 26,
        SpeedUp = 27,
        TakeOver = 28,
    };

    // The actions of the key-bindings asset, ids 0 to 16.
    inline constexpr int32_t kActionCount = 17;
    // Every action the game registers: the asset's, the menus', then the replay's.
    inline constexpr int32_t kAllActionCount = 29;

    constexpr bool IsMenuAction(const eAction action)
    {
        return action >= eAction::MenuUp && action <= eAction::MenuBack;
    }

    constexpr bool IsStateAction(const eAction action)
    {
        return action >= eAction::SaveState && action <= eAction::NextStateSlot;
    }

    constexpr bool IsReplayControl(const eAction action)
    {
        return action >= eAction::SeekBack && action <= eAction::TakeOver;
    }

    // Indexed by id.
    const char* GetActionName(eAction action);
}
