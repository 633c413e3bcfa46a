#pragma once

#include "DuelSounds.h"
#include "SceneMeshes.h"
#include "cDuel.h"
#include "cReplayFile.h"
#include "cReplayPlayer.h"
#include "cReplayRecorder.h"
#include "eAction.h"
#include "sCamera.h"
#include "sWindowServices.h"

#include <Application/iApplication.h>
#include <Audio/cMixer.h>
#include <Audio/cPlayQueue.h>
#include <Graphics/cFont.h>
#include <Graphics/sRenderObject.h>
#include <Input/cGamepadBindings.h>
#include <Input/cKeyBindings.h>
#include <Input/iGamepadSource.h>
#include <Results/Results.h>

#include <cstdint>

namespace tevrak
{
    // The game: the application's hooks, which step the duel with the frame's input, show it as render data
    // and in the window's title, and record or replay it.
    class cVantrel : public Application::iApplication
    {
    public:
        Input::cKeyBindings keyBindings;
        // Beside the keys: the gamepad that plays holds actions through its mapping (none until loaded).
        Input::cGamepadBindings gamepadBindings;
        bool isLayoutSwapRequested = false;  // taken by the next frame's input
        bool isQuitRequested = false;        // taken by the next frame's input
        bool isLayoutB = false;
        // The practice tools, on the loop thread: while paused no simulation step runs but the one a frame
        // step asks for; the frame-data display only reads the duel.
        bool isPaused = false;
        bool isFrameStepRequested = false;  // taken by the next simulation step
        bool isFrameDataShown = false;
        cDuel duel;
        sCamera camera;
        Graphics::sRenderObject floorObject;
        Graphics::sRenderObject pillarObjects[4];
        Graphics::sRenderObject playerObject;
        Graphics::sRenderObject enemyObject;
        Graphics::sRenderObject playerShadowObject;
        Graphics::sRenderObject enemyShadowObject;
        Graphics::sRenderObject sparkObject;
        Graphics::sRenderObject playerPipObjects[5];
        Graphics::sRenderObject enemyPipObjects[12];
        Graphics::sRenderObject slotFrameObjects[4];
        Graphics::sRenderObject slotIconObjects[4];
        uint64_t visibleSlotIconCount = 0;  // queued entries shown, 0 to 4
        // Counted references, released by CleanUp() and not by destruction.
        Graphics::cMesh* meshes[Scene::kMeshCount] = {};
        Graphics::cEffect* effect = nullptr;
        // Text drawn over the scene; without a font the game plays on and only the title shows the score.
        Graphics::cFont font;
        char scoreText[48] = {};
        char frameDataText[512] = {};
        char titleText[256] = {};
        bool isTitleDirty = true;
        // Set before start-up to watch a replay: the file's events drive the duel, and the keys only swap
        // the layout and quit. Otherwise, and unless the user settings turn it off, the run is recorded.
        const char* replayToPlay = nullptr;
        bool isPlayingReplay = false;
        bool isReplayEndReported = false;
        cReplayPlayer replayPlayer;
        cReplayRecorder replayRecorder;
        cReplayFile replayFile;
        // Sound, unless the settings turn it off or the system has no output: the loop thread asks for each
        // sound through the queue, and the device's own thread mixes.
        cSoundBank soundBank;
        Audio::cMixer mixer;
        Audio::cPlayQueue soundRequests;
        bool isSoundPlaying = false;

        // The key bindings read the system's key states, or the given source, and the frame input talks to
        // the framework's main window, or through the given services (both must outlive the game).
        cVantrel() = default;
        explicit cVantrel(const Input::iKeyStateSource& keyStates) : keyBindings(keyStates) {}
        cVantrel(const Input::iKeyStateSource& keyStates, const sWindowServices& windowServices)
            : keyBindings(keyStates), m_windowServices(&windowServices)
        {
        }
        // The same with a gamepad source of the caller's (the system's otherwise); it must outlive the game.
        cVantrel(const Input::iKeyStateSource& keyStates, const sWindowServices& windowServices,
                 Input::iGamepadSource& gamepad)
            : keyBindings(keyStates), m_windowServices(&windowServices), m_gamepad(&gamepad)
        {
        }
        ~cVantrel() override = default;

        void GetDesiredResolution(uint16_t& width, uint16_t& height) const override;
        float GetSimulationPeriod() const override;
        void OnFrameInput() override;
        // One step of the duel, recorded and shown in the scene's objects; while a replay plays, its events for
        // the step are delivered first, and once its last step has run no further step changes the duel. While
        // paused nothing happens, unless a frame step was asked for: then this one step runs.
        void OnSimulationStep(float periodSeconds) override;
        // Draws the state after the last simulation step: the two times are not used.
        void OnSubmitFrame(float systemSeconds, float secondsSinceLastStep) override;
        cResult Initialize() override;
        cResult CleanUp() override;
        const char* GetWindowTitle() const override;
        const char* GetWindowClassName() const override;
        const uint16_t* GetLargeIconResource() const override;
        const uint16_t* GetSmallIconResource() const override;

        // Loads the input data under dataDirectory into the duel and the key bindings, the actions going to
        // OnAction. Stops at the first failure, which has been logged.
        cResult LoadInputData(const char* dataDirectory);
        // Loads the gamepad mapping under dataDirectory once the actions are registered. A missing or bad
        // mapping is logged and leaves the gamepad unbound: the keyboard still plays, so this never fails.
        void LoadGamepadMapping(const char* dataDirectory);

        // The effect, the meshes, the camera and every scene object. Stops at the first failure, keeping
        // what was loaded for ReleaseScene().
        cResult SetUpScene();
        // Lets go of every reference the scene holds; safe after a partial set-up and when run twice.
        void ReleaseScene();

        // The callback of every action; userData is the game. It only records what happened: a layout swap or
        // quit for the next frame's input, the practice tools at once, anything else in the duel. While a
        // replay plays, only the layout swap, quit and the practice tools get through; while paused, presses
        // of the duel's actions are dropped, except a restart, which also ends the pause.
        static void OnAction(int32_t actionId, Input::eEvent event, void* userData);

        // Pause, a frame step or the frame-data display: the game's own, never the duel's, never recorded.
        void ApplyPracticeAction(eAction action);

        // Binds the other of the two built-in key layouts to the six fighting actions.
        void SwapKeyLayout();

        // Loads the sounds under dataDirectory and starts the audio output at the settings' volume. Without sound
        // (turned off, no sound loaded, no device) the game plays on silently; the log says why.
        void StartSound(const char* dataDirectory);
        // Stops the output before the sounds it plays are released; safe when sound never started.
        void StopSound();
        // Asks for the sounds the duel made in the step that had this outcome; on the loop thread.
        void PlayStepSounds(const sStepOutcome& outcome);
        // Asks for one of the game's own sounds, centred; on the loop thread.
        void PlaySound(uint16_t sound);

        // Shows the duel as it stands in the scene's objects.
        void UpdatePresentation();
        // Appends the frame's text to the render data being submitted: the score, a round's result, the pause,
        // the key layout, the demo and, when shown, the frame data.
        void SubmitText(float aspectRatio);

    private:
        void StartRecording();
        cResult StartReplay();
        void ReportReplayEnd();
        void ShowMesh(Graphics::sRenderObject& object, Scene::eMesh mesh) { object.SetMesh(meshes[mesh]); }
        void PlaceFighters();
        void UpdateTitle();

        const sWindowServices* m_windowServices = &GetSystemWindowServices();
        Input::iGamepadSource* m_gamepad = &Input::GetSystemGamepad();
    };
}
