/*
 * Ties each replay action to its one fixed key and registers the whole set under the name "replay"
 * in a single call.
 */
#include "ReplayControls.h"

#include "MenuControls.h"

namespace tevrak
{
    namespace
    {
        using Input::eKey;
        using Input::sKeyCombo;

        constexpr sKeyCombo kSeekBackKeys[] = {{eKey::PageUp}};
        constexpr sKeyCombo kSeekForwardKeys[] = {{eKey::PageDown}};
        constexpr sKeyCombo kSeekStartKeys[] = {{eKey::Home}};
        constexpr sKeyCombo kSlowDownKeys[] = {{eKey::LeftBracket}};
        constexpr sKeyCombo kSpeedUpKeys[] = {{eKey::RightBracket}};
        constexpr sKeyCombo kTakeOverKeys[] = {{eKey::T}};

        // An action is registered only through its row here, so a new key needs both an array
        // above and a row.
        constexpr sFixedKeys kReplayKeys[] = {
            {eAction::SeekBack, kSeekBackKeys}, {eAction::SeekForward, kSeekForwardKeys},
            {eAction::SeekStart, kSeekStartKeys}, {eAction::SlowDown, kSlowDownKeys},
            {eAction::SpeedUp, kSpeedUpKeys},   {eAction::TakeOver, kTakeOverKeys},
        };
    }

    cResult RegisterReplayControls(Input::cKeyBindings& keyBindings, const Input::ActionCallback callback,
                                   void* const userData)
    {
        // The result goes to the caller as it is.
        return RegisterFixedKeys(keyBindings, kReplayKeys, "replay", callback, userData);
    }
}
