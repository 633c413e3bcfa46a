#pragma once

#include "Fighters.h"
#include "eAction.h"

#include <Application/iApplication.h>
#include <Input/cInputBuffer.h>
#include <Input/cKeyBindings.h>
#include <Results/Results.h>

#include <cstdint>

namespace tevrak
{
    // The duel: the player's fighter on the left against a computer enemy on the right, both on one
    // horizontal line. All timing is counted in simulation steps, and all arithmetic is single precision,
    // so the same inputs give the same duel everywhere.
    class cVantrel final : public Application::iApplication
    {
    public:
        Input::cKeyBindings keyBindings;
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
        uint64_t visibleSlotIconCount = 0;  // queued entries shown, 0 to 4
        bool isDemoMode = false;
        float demoCooldownTime = 0.0f;
        float demoRoundOverTime = 0.0f;
        int32_t demoLastReactedStrike = -1;
        uint32_t demoAttackCount = 0;
        char titleText[256] = {};
        bool isTitleDirty = true;

        // The key bindings read the system's key states, or the given source (which must outlive the game).
        cVantrel() = default;
        explicit cVantrel(const Input::iKeyStateSource& keyStates) : keyBindings(keyStates) {}
        ~cVantrel() override = default;

        void GetDesiredResolution(uint16_t& width, uint16_t& height) const override;
        float GetSimulationPeriod() const override;
        void OnSimulationStep(float periodSeconds) override;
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

        void ResetRound();

        // The callback of every action; userData is the game. It only records what happened.
        static void OnAction(int32_t actionId, Input::eEvent event, void* userData);

        // Binds the other of the two built-in key layouts to the six fighting actions.
        void SwapKeyLayout();

        void UpdateDemoPlayer(float dt);
        void UpdatePlayer(float dt);
        void UpdateAttack(float duration, float hitMoment, float reach, int32_t damage, bool isHeavy);
        void UpdateEnemy(float dt);
        void UpdatePresentation();

    private:
        void HitPlayer();
        void ClampPlayerX();
        void ClampEnemyX();
        // Sets the state, restarts its time and clears the attack's hit moment.
        void SetPlayerState(ePlayerState state);
        void SetEnemyState(eEnemyState state);
    };

    // The demo switch's rule for the value of "VANTREL_AUTOPLAY" (null when it is not set).
    bool IsDemoSwitchOn(const char* value);
}
