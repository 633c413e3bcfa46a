#pragma once

#include "MenuControls.h"
#include "cDuelScreen.h"
#include "cMenuScreen.h"
#include "cPlayerControls.h"
#include "cSoundOutput.h"
#include "cStepSounds.h"
#include "iScreen.h"
#include "sWindowServices.h"

#include <Application/iApplication.h>
#include <Input/cGamepadBindings.h>
#include <Input/cKeyBindings.h>
#include <Input/iGamepadSource.h>
#include <Results/Results.h>

#include <cstdint>

namespace tevrak
{
    // The game's shell, the application's hooks: the window's services and title, the key and gamepad bindings,
    // the audio output, and the current screen, which takes the actions, runs the steps and draws. The duel is
    // the first screen; while it is paused the menus are in front of it.
    class cVantrel : public Application::iApplication
    {
    public:
        // The key bindings read the system's key states, or the given source, and the frame input talks to
        // the framework's main window, or through the given services (both must outlive the game).
        cVantrel() = default;
        explicit cVantrel(const Input::iKeyStateSource& keyStates) : m_keyBindings(keyStates) {}
        cVantrel(const Input::iKeyStateSource& keyStates, const sWindowServices& windowServices)
            : m_keyBindings(keyStates), m_windowServices(&windowServices)
        {
        }
        // The same with a gamepad source of the caller's (the system's otherwise); it must outlive the game.
        cVantrel(const Input::iKeyStateSource& keyStates, const sWindowServices& windowServices,
                 Input::iGamepadSource& gamepad)
            : m_keyBindings(keyStates), m_windowServices(&windowServices), m_gamepad(&gamepad)
        {
        }
        ~cVantrel() override = default;

        void GetDesiredResolution(uint16_t& width, uint16_t& height) const override;
        float GetSimulationPeriod() const override;
        // Keys, gamepad, quit, the layout swap and the title.
        void OnFrameInput() override;
        void OnSimulationStep(float periodSeconds) override;
        // Draws the state after the last simulation step: the two times are not used.
        void OnSubmitFrame(float systemSeconds, float secondsSinceLastStep) override;
        // The sound, which the first picture does not need, starts beside the frames after it.
        void OnFirstFramePresented() override;
        cResult Initialize() override;
        cResult CleanUp() override;
        const char* GetWindowTitle() const override;
        const char* GetWindowClassName() const override;
        const uint16_t* GetLargeIconResource() const override;
        const uint16_t* GetSmallIconResource() const override;

        // Before start-up: watch the replay file at path (it must outlive the game) instead of playing. Its
        // events drive the duel, and the keys only swap the layout and quit.
        void WatchReplay(const char* path) { m_replayToPlay = path; }

        // Loads the input data under dataDirectory into the duel and the key bindings and binds the menus' keys,
        // the actions going to OnAction. Stops at the first failure, which has been logged.
        cResult LoadInputData(const char* dataDirectory);
        // Loads the gamepad mapping under dataDirectory once the actions are registered. A missing or bad
        // mapping is logged and leaves the gamepad unbound: the keyboard still plays, so this never fails.
        void LoadGamepadMapping(const char* dataDirectory);

        // The callback of every action; userData is the game. The current screen decides what the action does;
        // a layout swap or quit it asks for is taken by the next frame's input. The menus' actions reach only
        // the menus.
        static void OnAction(int32_t actionId, Input::eEvent event, void* userData);
        // Binds the other of the two built-in key layouts to the six fighting actions; layout A is the player's.
        void SwapKeyLayout();
        // Reads the player's controls from the keys file in the working directory and gives them to the
        // bindings. Bad lines and a file that cannot be read are logged and leave the defaults.
        void LoadPlayerControls();
        // Asks the next frame's input to close the window, as the quit action does.
        void RequestQuit() { m_isQuitRequested = true; }
        // Has the next frame's input send the title again.
        void RefreshTitle() { m_isTitleDirty = true; }

        Input::cKeyBindings& GetKeyBindings() { return m_keyBindings; }
        const Input::cGamepadBindings& GetGamepadBindings() const { return m_gamepadBindings; }
        cDuelScreen& GetDuelScreen() { return m_duelScreen; }
        const cDuelScreen& GetDuelScreen() const { return m_duelScreen; }
        const cMenuScreen& GetMenuScreen() const { return m_menuScreen; }
        bool IsMenuShown() const { return m_screen == &m_menuScreen; }
        bool IsLayoutB() const { return m_isLayoutB; }
        bool IsLayoutSwapRequested() const { return m_isLayoutSwapRequested; }
        bool IsQuitRequested() const { return m_isQuitRequested; }
        bool IsTitleDirty() const { return m_isTitleDirty; }
        const char* GetTitleText() const { return m_titleText; }

    private:
        void TakeRequest(eScreenRequest request);
        // The sound, its volume, full screen, vertical sync and the frame rate cap as the menus have them.
        void ApplyMenuOptions();
        // The options as they stand now.
        sMenuOptions GetCurrentOptions() const;
        // Writes the options that differ from those last saved (or started with) into the settings file.
        void SaveChangedOptions();
        // The menus are in front while the duel is paused; keys and buttons held across the change act again only
        // once released and pressed again.
        void ShowMenuWhilePaused();
        // The mouse in the menus: moving the pointer over an item chooses it; the left button chooses it as Enter
        // does (a value steps up), the right one steps a value down as Left does.
        void TakePointer();
        // While an action waits for its new key: the first key, mouse button or gamepad button pressed.
        void TakeBindingPress(uint32_t pressedGamepadControls);
        // The bindings take the player's controls and the keys file keeps them.
        void ApplyPlayerControls();
        // Sets the actions the player changed in the keys file, the rest of it kept, unless it could not be read
        // at start; a failure is logged and the game plays on.
        void WritePlayerControls();
        // Under layout A, the fighting actions whose keys the player changed take them (the others have the
        // layout's, which are their defaults). False when a rebind failed (logged).
        bool TakePlayerKeys();
        void UpdateTitle();

        Input::cKeyBindings m_keyBindings;
        // Beside the keys: the gamepad that plays holds actions through its mapping (none until loaded).
        Input::cGamepadBindings m_gamepadBindings;
        bool m_isLayoutSwapRequested = false;  // taken by the next frame's input
        bool m_isQuitRequested = false;        // taken by the next frame's input
        bool m_isLayoutB = false;
        // As the settings started them and the menus changed them since: what is saved. F11 alone changes the
        // window, not this.
        bool m_isFullScreen = false;
        // Full screen as the open menus last showed it: the window's own when they opened, then the player's.
        bool m_isFullScreenShown = false;
        bool m_isVsyncOn = false;
        sMenuOptions m_savedOptions;
        char m_titleText[256] = {};
        bool m_isTitleDirty = true;
        const char* m_replayToPlay = nullptr;
        cSoundOutput m_soundOutput;
        cStepSounds m_stepSounds{m_soundOutput};
        cDuelScreen m_duelScreen{m_stepSounds};
        cPlayerControls m_playerControls;
        // The keys file was read, or there was none: it may be written.
        bool m_mayWriteKeysFile = true;
        // The controls as the keys file holds them: a rewrite changes only the lines of the actions changed since.
        cPlayerControls m_keysFileControls;
        cMenuScreen m_menuScreen{m_duelScreen, m_playerControls};
        cMenuGamepad m_menuGamepad;
        Input::sPointer m_lastPointer;  // as the last frame's input saw it
        iScreen* m_screen = &m_duelScreen;

        const sWindowServices* m_windowServices = &GetSystemWindowServices();
        Input::iGamepadSource* m_gamepad = &Input::GetSystemGamepad();
    };
}
