#pragma once

#include "Replay.h"
#include "cDuel.h"
#include "cReplayFile.h"
#include "cReplayPlayer.h"
#include "cReplayRecorder.h"
#include "cSeekStates.h"
#include "cStateRing.h"
#include "iScreen.h"

#include <Input/cKeyBindings.h>
#include <Results/Results.h>

namespace tevrak
{
    // One duel as the player plays or watches it: the duel, the practice tools, and the replay being recorded or
    // played. It decides what each action does in each mode (playing, paused, watching a replay) and runs the
    // steps; it draws nothing and plays nothing. On the loop thread once started.
    class cDuelSession
    {
    public:
        cDuelSession() = default;
        cDuelSession(const cDuelSession&) = delete;
        cDuelSession& operator=(const cDuelSession&) = delete;

        // How many of the last steps a step back can take back: ten seconds of play.
        static constexpr uint32_t kMostStepsBack = cReplayRecorder::kMostStepsDropped;
        // Held while paused, a step back repeats once this many steps after the press (half a second, as a
        // keyboard's repeat waits), so a tap is one step.
        static constexpr uint32_t kStepsBeforeStepBackRepeats = 30;

        // Loads the input data under dataDirectory into the duel and the key bindings, the actions going to
        // onAction with userData, and sets aside the room for the steps a step back takes back. Stops at the
        // first failure, which has been logged.
        cResult LoadInputData(const char* dataDirectory, Input::cKeyBindings& keyBindings,
                              Input::ActionCallback onAction, void* userData);
        // Watches the replay file at replayPath (the duel's mode is the replay's), or with none plays in the
        // given mode, recorded unless the user settings turn recording off. Fails only when the replay can't be
        // played, having logged why.
        cResult Start(bool isDemoMode, const char* replayPath);
        // Plays the replay from its first step, in its mode; or records from here into output. Each fails as
        // the replay's player or recorder does.
        cResult PlayReplay(sReplay&& replay);
        cResult RecordInto(iReplayOutput& output);
        // A new round; a replay that starts from a saved state shows that state.
        void StartRound();
        // Writes the recording's end and closes its file; the duel stands as it was after its last step.
        void Finish();

        void BeginFrameInput();
        // The callback's rules: the practice tools work in every mode; watching a replay, only the layout swap,
        // quit and the replay's controls (seeking, the speed, the take-over) get through, and the replay's
        // controls do nothing otherwise; while paused, presses of the duel's actions are dropped, except a restart, which
        // also ends the pause. A press is recorded before it reaches the duel.
        eScreenRequest OnAction(eAction action, Input::eEvent event);
        // One step of the duel, recorded, its events logged; while a replay plays, its events for the step are
        // delivered first, and once its last step has run no further step changes the duel. While paused
        // nothing happens, unless a frame step was asked for: then this one step runs. A step back asked for (or
        // held) runs in place of a step: the duel goes back to where it was after the step before, as if the
        // last step had never run, and its recording with it. True when the duel stepped or stepped back, with
        // what else the step did in outcome (a step back makes no sound). Watching a replay, a seek asked for
        // runs in place of a step, silently, and the speed runs more steps or fewer (their sounds together).
        bool Step(float periodSeconds, sStepOutcome& outcome);
        // Whether a step since this was last asked may have changed the score or a round's result.
        bool TakeScoreChange();

        void ShowFrameData(const bool isShown) { m_isFrameDataShown = isShown; }

        // Watching a replay: the step shown becomes `step` (up to the replay's last), as a straight run to it
        // would show it, in the next Step, which runs it silently.
        void RequestSeek(uint32_t step);
        // The replay's speed as a power of two, kSlowestSpeedShift (a quarter) to kFastestSpeedShift (4 times).
        static constexpr int32_t kSlowestSpeedShift = -2;
        static constexpr int32_t kFastestSpeedShift = 2;
        int32_t GetSpeedShift() const { return m_speedShift; }
        bool IsPlayingReplay() const { return m_isPlayingReplay; }

        // The save states: slots 1 to kStateSlotCount, each a file in kStatesFolder of the working folder.
        static constexpr uint32_t kStateSlotCount = 4;
        static constexpr const char* kStatesFolder = "states";
        // What a save state's key did ("State 2 saved"), shown for this many steps (two seconds).
        static constexpr uint32_t kStateNoticeSteps = 120;
        uint32_t GetStateSlot() const { return m_stateSlot; }
        // "" once the notice's time is over.
        const char* GetStateNotice() const { return m_stateNoticeSteps > 0 ? m_stateNotice : ""; }

        const cDuel& GetDuel() const { return m_duel; }
        // The duel itself, to set up a situation in it before the next step.
        cDuel& ArrangeDuel() { return m_duel; }
        bool IsPaused() const { return m_isPaused; }
        bool IsFrameStepRequested() const { return m_isFrameStepRequested; }
        bool IsFrameDataShown() const { return m_isFrameDataShown; }
        const cReplayPlayer& GetReplayPlayer() const { return m_replayPlayer; }
        const cReplayRecorder& GetReplayRecorder() const { return m_replayRecorder; }

    private:
        void ApplyPracticeAction(eAction action);
        // Runs one step of the duel (of the replay, while one plays); see Step().
        bool RunStep(float periodSeconds, sStepOutcome& outcome);
        // The replay's controls while one plays; false for an action they leave to the others.
        bool TakeReplayControl(eAction action, Input::eEvent event);
        // Step() while a replay plays: a seek asked for, the steps the speed and the pause let run.
        bool StepWatched(float periodSeconds, sStepOutcome& outcome);
        bool StepScrubbed(float periodSeconds, sStepOutcome& outcome);
        void SeekTo(uint32_t step, float periodSeconds);
        eScreenRequest Deliver(eAction action, Input::eEvent event);
        // From a new duel, or else from the given state.
        void StartRecording(const sDuelState* startState = nullptr);
        // Ends watching the replay: the duel goes on live from the step shown, recorded from there.
        void TakeOver();
        cResult StartReplay(const char* replayPath);
        void ReportReplayEnd();
        void ApplyStepBackAction(Input::eEvent event);
        void KeepFirstState();
        bool IsStepBackDue();
        bool StepBack();
        // F5 saves at once; F9 asks for the load, which the next step carries out in its place, so that a
        // paused duel shows what it loaded.
        void ApplyStateAction(eAction action);
        void SaveToSlot();
        bool LoadFromSlot();
        void ShowStateNotice(const char* format, const char* detail = "");

        cDuel m_duel;
        // The practice tools, never the duel's and never recorded: while paused no step runs but the one a
        // frame step asks for; the frame-data display only reads the duel.
        bool m_isPaused = false;
        bool m_isFrameStepRequested = false;  // taken by the next step
        bool m_isFrameDataShown = false;
        // Watching a replay, the file's events drive the duel; otherwise the run may be recorded.
        bool m_isPlayingReplay = false;
        bool m_isReplayEndReported = false;
        bool m_hasScoreChanged = false;  // by a step, for the title
        // The duel's state after each of its last steps (the newest is where it stands), or as it started if
        // that is no further back: what a step back goes back to. Never recorded.
        cStateRing m_pastStates;
        bool m_isStepBackRequested = false;  // by a press, taken by the next step
        bool m_isStepBackHeld = false;       // in this frame
        uint32_t m_stepBackHeldSteps = 0;    // since the press, while paused
        // Watching a replay: the states to seek from, the seek asked for, the speed, and the forward step key
        // held this frame (the back one as above): held for a moment, either scrubs.
        cSeekStates m_seekStates;
        uint32_t m_seekStep = 0;
        bool m_isSeekRequested = false;
        bool m_isSeeking = false;  // its steps are neither heard nor logged
        int32_t m_speedShift = 0;
        uint32_t m_slowStepWait = 0;  // steps waited, below normal speed
        bool m_isStepForwardHeld = false;
        uint32_t m_scrubHeldSteps = 0;
        cReplayPlayer m_replayPlayer;
        cReplayRecorder m_replayRecorder;
        cReplayFile m_replayFile;
        uint32_t m_stateSlot = 1;
        bool m_isStateLoadRequested = false;
        char m_stateNotice[64] = {};
        uint32_t m_stateNoticeSteps = 0;  // left to show it
    };
}
