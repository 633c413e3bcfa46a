#pragma once

#include "Fighters.h"
#include "SceneMeshes.h"
#include "cReplayFile.h"
#include "cReplayPlayer.h"
#include "cReplayRecorder.h"
#include "eAction.h"
#include "sCamera.h"
#include "sWindowServices.h"

#include <Application/iApplication.h>
#include <Graphics/sRenderObject.h>
#include <Input/cGamepadBindings.h>
#include <Input/cInputBuffer.h>
#include <Input/cKeyBindings.h>
#include <Input/iGamepadSource.h>
#include <Results/Results.h>

#include <cstdint>

namespace tevrak
{
    // The duel: the player's fighter on the left against a computer enemy on the right, both on one
    // horizontal line. All timing is counted in simulation steps, and all arithmetic is single precision,
    // so the same inputs give the same duel everywhere.
    class cVantrel : public Application::iApplication
    {
    public:
        Input::cKeyBindings keyBindings;
        // Beside the keys: the gamepad that plays holds actions through its mapping (none until loaded).
        Input::cGamepadBindings gamepadBindings;
        bool isMoveLeftHeld = false;
        bool isMoveRightHeld = false;  // the demo player sets it too
        bool isRestartRequested = false;     // taken at the start of the next simulation step
        bool isLayoutSwapRequested = false;  // taken by the next frame's input
        bool isQuitRequested = false;        // taken by the next frame's input
        bool isLayoutB = false;
        Input::cInputBuffer inputBuffer;
        uint8_t lightAttackInput = Input::kNoInput;
        uint8_t heavyAttackInput = Input::kNoInput;
        uint8_t dodgeInput = Input::kNoInput;
        uint8_t jumpInput = Input::kNoInput;
        sPlayerFighter player;
        sEnemyFighter enemy;
        float hitStopTime = 0.0f;  // while above 0 the duel is frozen
        float sparkTime = 0.0f;
        float sparkX = 0.0f;
        float sparkY = 0.0f;
        float clock = 0.0f;  // simulated seconds since construction; never reset
        int32_t playerRoundWins = 0;
        int32_t enemyRoundWins = 0;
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
        bool isDemoMode = false;
        float demoCooldownTime = 0.0f;
        float demoRoundOverTime = 0.0f;
        int32_t demoLastReactedStrike = -1;
        uint32_t demoAttackCount = 0;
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
        // One step of the duel, recorded; while a replay plays, its events for the step are delivered first,
        // and once its last step has run no further step changes the duel.
        void OnSimulationStep(float periodSeconds) override;
        // Draws the state after the last simulation step: the two times are not used.
        void OnSubmitFrame(float systemSeconds, float secondsSinceLastStep) override;
        cResult Initialize() override;
        cResult CleanUp() override;
        const char* GetWindowTitle() const override;
        const char* GetWindowClassName() const override;
        const uint16_t* GetLargeIconResource() const override;
        const uint16_t* GetSmallIconResource() const override;

        // What start-up does with the input data under dataDirectory: loads the input buffer file, finds
        // the four buffered inputs, registers the nine actions and loads the key bindings. Stops at the
        // first failure, which has been logged.
        cResult LoadInputData(const char* dataDirectory);
        // Loads the gamepad mapping under dataDirectory once the actions are registered. A missing or bad
        // mapping is logged and leaves the gamepad unbound: the keyboard still plays, so this never fails.
        void LoadGamepadMapping(const char* dataDirectory);

        // The effect, the meshes, the camera and every scene object. Stops at the first failure, keeping
        // what was loaded for ReleaseScene().
        cResult SetUpScene();
        // Lets go of every reference the scene holds; safe after a partial set-up and when run twice.
        void ReleaseScene();

        void ResetRound();

        // The callback of every action; userData is the game. It only records what happened. While a replay
        // plays, only the layout swap and quit get through.
        static void OnAction(int32_t actionId, Input::eEvent event, void* userData);
        // What an action event does to the game, wherever it comes from.
        void ApplyAction(eAction action, Input::eEvent event);

        // One simulation step of the duel itself, without recording or replaying.
        void StepDuel(float periodSeconds);

        // Binds the other of the two built-in key layouts to the six fighting actions.
        void SwapKeyLayout();

        void UpdateDemoPlayer(float dt);
        void UpdatePlayer(float dt);
        void UpdateAttack(float duration, float hitMoment, float reach, int32_t damage, bool isHeavy);
        void UpdateEnemy(float dt);
        void UpdatePresentation();

    private:
        void StartRecording();
        cResult StartReplay();
        void ReportReplayEnd();
        void ShowMesh(Graphics::sRenderObject& object, Scene::eMesh mesh) { object.SetMesh(meshes[mesh]); }
        void PlaceFighters();
        void UpdateTitle();
        void HitPlayer();
        void ClampPlayerX();
        void ClampEnemyX();
        // Sets the state, restarts its time and clears the attack's hit moment.
        void SetPlayerState(ePlayerState state);
        void SetEnemyState(eEnemyState state);

        const sWindowServices* m_windowServices = &GetSystemWindowServices();
        Input::iGamepadSource* m_gamepad = &Input::GetSystemGamepad();
    };
}
