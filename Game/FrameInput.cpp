#include "cVantrel.h"

#include "KeyLayouts.h"
#include "ReplayControls.h"

#include <Logging/Logging.h>

#include <cstdio>

namespace tevrak
{
    namespace
    {
        // The main thread may be busy; a title that doesn't go through is sent again in a later frame.
        constexpr uint32_t kTitleTimeLimitInMilliseconds = 20;

        void LogSwitch(const char* const name, const bool isOn)
        {
            Logging::WriteMessage("Set %s to %s", name, isOn ? "true" : "false");
        }
    }

    cResult cVantrel::LoadInputData(const char* const dataDirectory)
    {
        if (const cResult result =
                m_duelScreen.GetSession().LoadInputData(dataDirectory, m_keyBindings, &OnAction, this);
            result.IsFailure())
        {
            return result;
        }
        if (const cResult result = RegisterMenuActions(m_keyBindings, &OnAction, this); result.IsFailure())
        {
            return result;
        }
        if (const cResult result = RegisterReplayControls(m_keyBindings, &OnAction, this); result.IsFailure())
        {
            return result;
        }
        m_playerControls.TakeDefaults(m_keyBindings, m_gamepadBindings);
        return Results::Success;
    }

    void cVantrel::OnAction(const int32_t actionId, const Input::eEvent event, void* const userData)
    {
        auto& game = *static_cast<cVantrel*>(userData);
        const auto action = static_cast<eAction>(actionId);
        if (!IsMenuAction(action) || game.IsMenuShown())
        {
            game.TakeRequest(game.m_screen->OnAction(action, event));
        }
    }

    void cVantrel::TakeRequest(const eScreenRequest request)
    {
        switch (request)
        {
        case eScreenRequest::SwapLayout:
            m_isLayoutSwapRequested = true;
            break;
        case eScreenRequest::Quit:
            m_isQuitRequested = true;
            break;
        case eScreenRequest::ApplyOptions:
            ApplyMenuOptions();
            break;
        case eScreenRequest::ApplyControls:
            ApplyPlayerControls();
            break;
        case eScreenRequest::None:
            break;
        }
    }

    void cVantrel::ApplyMenuOptions()
    {
        const sMenuOptions& options = m_menuScreen.GetMenu().GetOptions();
        if (options.isSoundOn != m_soundOutput.IsSoundOn())
        {
            m_soundOutput.SetSoundOn(options.isSoundOn);
            LogSwitch("sound", options.isSoundOn);
        }
        if (options.soundVolume != m_soundOutput.GetVolume())
        {
            m_soundOutput.SetVolume(options.soundVolume);
            // Heard at the new level.
            m_soundOutput.Play(kLayoutSwapSound);
            Logging::WriteMessage("Set soundVolume to %u", static_cast<unsigned>(options.soundVolume));
        }
        if (options.maxFrameRate != maxFrameRate)
        {
            maxFrameRate = options.maxFrameRate;
            if (maxFrameRate == 0)
            {
                Logging::WriteMessage("Set maxFrameRate to off");
            }
            else
            {
                Logging::WriteMessage("Set maxFrameRate to %u", static_cast<unsigned>(maxFrameRate));
            }
        }
        // Against what the menus show, not what was saved: after F11 the two differ.
        if (options.isFullScreen != m_isFullScreenShown)
        {
            m_isFullScreenShown = options.isFullScreen;
            m_isFullScreen = options.isFullScreen;
            RequestFullScreen(m_isFullScreen);
            LogSwitch("fullscreen", m_isFullScreen);
        }
        if (options.isVsyncOn != m_isVsyncOn)
        {
            m_isVsyncOn = options.isVsyncOn;
            RequestVsync(m_isVsyncOn);
            LogSwitch("vsync", m_isVsyncOn);
        }
    }

    void cVantrel::ShowMenuWhilePaused()
    {
        const bool isPaused = m_duelScreen.GetSession().IsPaused();
        if (isPaused == IsMenuShown())
        {
            return;
        }
        if (isPaused)
        {
            // The window's full screen, which F11 may have changed since the menus last set it.
            sMenuOptions options = GetCurrentOptions();
            options.isFullScreen = m_windowServices->IsMainWindowFullScreen();
            m_isFullScreenShown = options.isFullScreen;
            m_menuScreen.Open(options);
            m_screen = &m_menuScreen;
            // A pointer resting over the menus as they open leaves the first item chosen: only a move chooses.
            m_lastPointer = m_keyBindings.GetPointer();
        }
        else
        {
            m_screen = &m_duelScreen;
            SaveChangedOptions();
        }
        m_keyBindings.WaitForRelease();
        m_gamepadBindings.WaitForRelease();
    }

    void cVantrel::SwapKeyLayout()
    {
        if (tevrak::SwapKeyLayout(m_keyBindings, m_isLayoutB) && TakePlayerKeys())
        {
            m_soundOutput.Play(kLayoutSwapSound);
            m_isTitleDirty = true;
        }
    }

    void cVantrel::OnFrameInput()
    {
        m_screen->BeginFrameInput();
        // The press that started the wait for a new key is not the new key.
        const bool isWaitingForBinding = IsMenuShown() && m_menuScreen.IsWaitingForBinding();

        const sWindowServices& services = *m_windowServices;
        // The window this copy of the game made: another copy's window of the same class is none of its business.
        Platform::sWindow* const window = mainWindow.load();
        const bool isInForeground = window != nullptr && services.IsForegroundWindow(window);
        // Either device holding an action holds it: the key bindings merge the gamepad's actions with their keys.
        const Input::sGamepadState gamepadState = m_gamepad->Sample();
        m_gamepadBindings.Update(isInForeground, gamepadState);
        m_keyBindings.Update(isInForeground, m_gamepadBindings.GetHeldActions(), m_gamepadBindings.GetTappedActions());
        // Only the gamepad that plays walks the menus: without its mapping, neither.
        const bool isGamepadPlaying = isInForeground && m_gamepadBindings.IsLoaded();
        m_menuGamepad.Update(
            isGamepadPlaying ? Input::GetDownGamepadControls(gamepadState, m_gamepadBindings.GetDeadZone()) : 0,
            [this](const eAction action) {
                if (IsMenuShown())
                {
                    TakeRequest(m_screen->OnAction(action, Input::eEvent::Pressed));
                }
            });
        if (isWaitingForBinding && IsMenuShown() && m_menuScreen.IsWaitingForBinding())
        {
            TakeBindingPress(m_menuGamepad.GetPressedControls());
        }
        else if (!isWaitingForBinding && IsMenuShown())
        {
            TakePointer();
        }
        ShowMenuWhilePaused();

        if (m_isQuitRequested)
        {
            m_isQuitRequested = false;
            exitCode.store(0);
            // Returns once the main thread has handled the close; the loop ends after this frame.
            services.CloseMainWindow(mainWindow.load());
            isExiting.store(true);
        }
        if (m_isLayoutSwapRequested)
        {
            m_isLayoutSwapRequested = false;
            SwapKeyLayout();
        }
        m_soundOutput.Check();
        m_isTitleDirty |= m_duelScreen.GetSession().TakeScoreChange();
        if (m_isTitleDirty)
        {
            UpdateTitle();
        }
    }

    void cVantrel::UpdateTitle()
    {
        const cDuel& duel = m_duelScreen.GetSession().GetDuel();
        const char* const result = duel.state.enemy.state == eEnemyState::Dead     ? "  YOU WIN! (R: next round)"
                                   : duel.state.player.state == ePlayerState::Dead ? "  YOU LOSE (R: try again)"
                                                                                   : "";
        const char* const layout = m_isLayoutB ? "Layout B: Left/Right move, Z light, X heavy, C dodge, Up jump"
                                               : "Layout A: A/D move, J light, K heavy, L dodge, Space jump";
        std::snprintf(m_titleText, sizeof(m_titleText),
                      "Vantrel  |  You %d - %d Enemy%s  |  %s  |  Tab: swap layout  R: restart",
                      duel.state.playerRoundWins, duel.state.enemyRoundWins, result, layout);

        // Until the text is delivered the title stays dirty and is rebuilt from the values of a later frame.
        const sWindowServices& services = *m_windowServices;
        Platform::sWindow* const window = mainWindow.load();
        if (window != nullptr &&
            services.SetMainWindowTitle(window, m_titleText, kTitleTimeLimitInMilliseconds).IsSuccess())
        {
            m_isTitleDirty = false;
        }
    }
}
