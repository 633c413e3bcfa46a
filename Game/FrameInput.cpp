#include "cVantrel.h"

#include <Audio/AudioOutput.h>

#include <cstdio>

namespace tevrak
{
    namespace
    {
        // The main thread may be busy; a title that doesn't go through is sent again in a later frame.
        constexpr uint32_t kTitleTimeLimitInMilliseconds = 20;
    }

    void cVantrel::OnFrameInput()
    {
        // Set again by this frame's Held events (and later by the demo player).
        duel.state.isMoveLeftHeld = false;
        duel.state.isMoveRightHeld = false;

        const sWindowServices& services = *m_windowServices;
        // The window this copy of the game made: another copy's window of the same class is none of its business.
        Platform::sWindow* const window = mainWindow.load();
        const bool isInForeground = window != nullptr && services.IsForegroundWindow(window);
        // Either device holding an action holds it: the key bindings merge the gamepad's actions with their keys.
        gamepadBindings.Update(isInForeground, m_gamepad->Sample());
        keyBindings.Update(isInForeground, gamepadBindings.GetHeldActions());

        if (isQuitRequested)
        {
            isQuitRequested = false;
            exitCode.store(0);
            // Returns once the main thread has handled the close; the loop ends after this frame.
            services.CloseMainWindow(mainWindow.load());
            isExiting.store(true);
        }
        if (isLayoutSwapRequested)
        {
            isLayoutSwapRequested = false;
            SwapKeyLayout();
        }
        // A device that went away (a headset unplugged) is logged once; the game plays on silently, its requests
        // left in a queue nobody takes from.
        if (isSoundPlaying)
        {
            Audio::CheckOutput();
        }
        if (isTitleDirty)
        {
            UpdateTitle();
        }
    }

    void cVantrel::UpdateTitle()
    {
        const char* const result = duel.state.enemy.state == eEnemyState::Dead      ? "  YOU WIN! (R: next round)"
                                   : duel.state.player.state == ePlayerState::Dead ? "  YOU LOSE (R: try again)"
                                                                             : "";
        const char* const layout = isLayoutB ? "Layout B: Left/Right move, Z light, X heavy, C dodge, Up jump"
                                             : "Layout A: A/D move, J light, K heavy, L dodge, Space jump";
        std::snprintf(titleText, sizeof(titleText),
                      "Vantrel  |  You %d - %d Enemy%s  |  %s  |  Tab: swap layout  R: restart",
                      duel.state.playerRoundWins, duel.state.enemyRoundWins, result, layout);

        // Until the text is delivered the title stays dirty and is rebuilt from the values of a later frame.
        const sWindowServices& services = *m_windowServices;
        Platform::sWindow* const window = mainWindow.load();
        if (window != nullptr &&
            services.SetMainWindowTitle(window, titleText, kTitleTimeLimitInMilliseconds).IsSuccess())
        {
            isTitleDirty = false;
        }
    }
}
