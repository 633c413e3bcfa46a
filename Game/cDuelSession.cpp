/*
 * Runs the duel from loading to the end of a run, either played and recorded or driven by a
 * replay. LoadInputData comes first, since it makes room for the past states; Start then chooses
 * recording or replay, and StartRound follows it because a replay's start state is laid over the
 * fresh round. Each Step picks one thing to do: load a state, watch, step back, wait in a pause or
 * run the duel. Finish ends the recording and closes its file.
 */
#include "cDuelSession.h"

#include "InputData.h"

#include <Logging/Logging.h>
#include <UserSettings/UserSettings.h>

#include <string>
#include <utility>

namespace tevrak
{
    cResult cDuelSession::LoadInputData(const char* const dataDirectory, Input::cKeyBindings& keyBindings,
                                        const Input::ActionCallback onAction, void* const userData)
    {
        // One more than the steps, since taking back n steps needs the n states before them and
        // the current one.
        if (const cResult result = m_pastStates.SetUp(kMostStepsBack + 1); result.IsFailure())
        {
            Logging::WriteError("There isn't enough memory to keep the steps a step back takes back");
            return result;
        }
        // Qualified to reach the free function; the plain name would find this method.
        return tevrak::LoadInputData(dataDirectory, m_duel, keyBindings, onAction, userData);
    }

    cResult cDuelSession::Start(const bool isDemoMode, const char* const replayPath)
    {
        m_duel.isDemoMode = isDemoMode;
        if (replayPath != nullptr)
        {
            // A watched replay isn't recorded again: this returns before StartRecording.
            return StartReplay(replayPath);
        }
        // A run that can't be recorded is still played, so a failure here is logged and not
        // returned.
        StartRecording();
        return Results::Success;
    }

    cResult cDuelSession::PlayReplay(sReplay&& replay)
    {
        m_duel.isDemoMode = replay.isDemo;
        // Done before the replay is moved from, as its step count is read here.
        if (const cResult result = m_seekStates.Reserve(replay.stepCount); result.IsFailure())
        {
            return result;
        }
        if (const cResult result = m_replayPlayer.Start(std::move(replay)); result.IsFailure())
        {
            return result;
        }
        // Set last, so a failure above doesn't leave the session in replay mode.
        m_isPlayingReplay = true;
        return Results::Success;
    }

    cResult cDuelSession::RecordInto(iReplayOutput& output)
    {
        return m_replayRecorder.Start(output, m_duel.isDemoMode);
    }

    void cDuelSession::StartRound()
    {
        m_duel.ResetRound();
        if (m_isPlayingReplay)
        {
            m_replayPlayer.RestoreStart(m_duel);
        }
    }

    void cDuelSession::Finish()
    {
        m_replayRecorder.Finish(m_duel);
        m_replayFile.Close();
    }

    // Returns true when the duel's state was stepped or replaced, and the caller then plays the
    // outcome and updates the view. On false the outcome isn't to be used.
    bool cDuelSession::Step(const float periodSeconds, sStepOutcome& outcome)
    {
        // Counted on every call, so a notice also runs out while the duel is paused.
        if (m_stateNoticeSteps > 0)
        {
            --m_stateNoticeSteps;
        }
        // The request is cleared whether or not the load works; after a failed load the step goes
        // on as usual.
        if (std::exchange(m_isStateLoadRequested, false) && LoadFromSlot())
        {
            // A loaded state is not a played step: the empty outcome makes no sounds, while the
            // score is marked as changed because it may differ.
            outcome = {};
            m_hasScoreChanged = true;
            return true;
        }
        if (m_isPlayingReplay)
        {
            return StepWatched(periodSeconds, outcome);
        }
        if (IsStepBackDue())
        {
            if (!StepBack())
            {
                return false;
            }
            outcome = {};
            m_hasScoreChanged = true;
            return true;
        }
        // In a pause each frame-step request lets one step through and is used up by it.
        if (m_isPaused && !std::exchange(m_isFrameStepRequested, false))
        {
            return false;
        }
        return RunStep(periodSeconds, outcome);
    }

    bool cDuelSession::RunStep(const float periodSeconds, sStepOutcome& outcome)
    {
        if (m_isPlayingReplay)
        {
            // State and cursor are kept together before BeginStep changes anything, so both
            // describe the same moment.
            m_seekStates.Keep(m_duel.state, m_replayPlayer.GetCursor());
        }
        if (m_isPlayingReplay && !m_replayPlayer.BeginStep(m_duel))
        {
            // Step can be called on after the replay's end; the verdict is logged only the first
            // time.
            if (!m_isReplayEndReported)
            {
                m_isReplayEndReported = true;
                ReportReplayEnd();
            }
            return false;
        }
        // Has to come before the duel steps, or the state before the first step would be lost to
        // stepping back.
        KeepFirstState();
        m_replayRecorder.RecordStepStart(m_duel);
        outcome = m_duel.Step(periodSeconds);
        // Pushed after the step, so the newest kept state is the current one; StepBack drops it
        // and returns to the one below.
        m_pastStates.Push(m_duel.state);
        // Steps run while seeking leave no event lines in the log.
        if (!m_isSeeking)
        {
            LogDuelEvents(outcome);
        }
        // Gathered over several steps until TakeScoreChange reads and clears it.
        m_hasScoreChanged |= outcome.hasScoreChanged;
        m_replayRecorder.RecordStepEnd(m_duel);
        if (m_isPlayingReplay)
        {
            m_replayPlayer.EndStep(m_duel);
        }
        return true;
    }

    bool cDuelSession::TakeScoreChange()
    {
        return std::exchange(m_hasScoreChanged, false);
    }

    // With no start state the recording begins from the ordinary start of a run; LoadFromSlot
    // passes the loaded state so the replay can begin from there.
    void cDuelSession::StartRecording(const sDuelState* const startState)
    {
        bool isOn = true;
        UserSettings::GetRecordReplays(isOn);
        if (!isOn)
        {
            return;
        }
        std::string reason;
        if (m_replayFile.Create(reason).IsFailure())
        {
            Logging::WriteError("This run isn't recorded: %s", reason.c_str());
            return;
        }
        const cResult result = startState == nullptr
                                   ? RecordInto(m_replayFile)
                                   : m_replayRecorder.StartFrom(m_replayFile, m_duel.isDemoMode, *startState);
        if (result.IsSuccess())
        {
            Logging::WriteMessage("Recording this run in \"%s\"", m_replayFile.GetPath());
        }
    }

    cResult cDuelSession::StartReplay(const char* const replayPath)
    {
        sReplay replay;
        std::string errorMessage;
        if (const cResult result = LoadReplay(replayPath, replay, errorMessage); result.IsFailure())
        {
            // Running out of memory may leave no message, so that case gets a text of its own.
            if (result == Results::OutOfMemory && errorMessage.empty())
            {
                Logging::WriteError("There isn't enough memory to load the replay \"%s\"", replayPath);
            }
            else
            {
                Logging::WriteError("The replay couldn't be loaded: %s", errorMessage.c_str());
            }
            return result;
        }
        // Read now, because the replay is moved away on the next line.
        const uint32_t stepCount = replay.stepCount;
        if (const cResult result = PlayReplay(std::move(replay)); result.IsFailure())
        {
            return result;
        }
        Logging::WriteMessage("Playing the replay \"%s\" (%u steps%s%s)", replayPath,
                              static_cast<unsigned>(stepCount), m_duel.isDemoMode ? ", the demo playing" : "",
                              m_replayPlayer.GetReplay().hasStart ? ", from its start state" : "");
        return Results::Success;
    }

    // Logs one of four endings: nothing recorded to compare with, a match, the first checked step
    // that differs, or a difference in the final state alone.
    void cDuelSession::ReportReplayEnd()
    {
        const unsigned stepCount = m_replayPlayer.GetStepIndex();
        if (!m_replayPlayer.GetReplay().hasEnd)
        {
            Logging::WriteMessage("The replay ended after %u steps; it has no recorded end (the run that recorded it "
                                  "didn't finish), so there is nothing to compare",
                                  stepCount);
            return;
        }
        sReplayVerdict verdict;
        if (m_replayPlayer.Judge(m_duel, verdict))
        {
            Logging::WriteMessage("The replay ended after %u steps: the final state matches the recorded one",
                                  stepCount);
            return;
        }
        // Zero means no checked step differed, so only the end state is left to explain the
        // mismatch.
        if (verdict.checkedStep != 0)
        {
            char checkDifference[360];  // the log takes lines of 512 characters
            WriteCheckDifference(verdict, checkDifference, sizeof(checkDifference));
            Logging::WriteMessage("The replay ended after %u steps: the duel differs from the recorded one at step %u, "
                                  "the first checked step that differs: %s",
                                  stepCount, static_cast<unsigned>(verdict.checkedStep), checkDifference);
            return;
        }
        const sStateDifference& difference = verdict.endDifference;
        // The values are printed with explicit lengths, which printf takes as int, so they needn't
        // end in a terminator.
        Logging::WriteMessage("The replay ended after %u steps: the final state doesn't match the recorded one: %s is "
                              "%.*s in the replay and %.*s here",
                              stepCount, difference.field, static_cast<int>(difference.expected.size()),
                              difference.expected.data(), static_cast<int>(difference.actual.size()),
                              difference.actual.data());
    }
}
