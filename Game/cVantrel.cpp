#include "cVantrel.h"

#include "DemoSwitch.h"

#include <Logging/Logging.h>
#include <UserSettings/UserSettings.h>

#include <string>
#include <utility>

namespace tevrak
{
    namespace
    {
        constexpr uint16_t kIconResource = 101;
    }

    void cVantrel::GetDesiredResolution(uint16_t& width, uint16_t& height) const
    {
        width = 1280;
        height = 960;
    }

    float cVantrel::GetSimulationPeriod() const
    {
        return 1.0f / 60.0f;
    }

    cResult cVantrel::Initialize()
    {
        if (const cResult result = SetUpScene(); result.IsFailure())
        {
            return result;
        }
        if (const cResult result = LoadInputData("data"); result.IsFailure())
        {
            return result;
        }
        LoadGamepadMapping("data");
        UserSettings::GetFrameData(isFrameDataShown);
        UserSettings::GetMaxFrameRate(maxFrameRate);
        // Read once, on the main thread, before the loop thread exists.
        duel.isDemoMode = ReadDemoSwitch();
        if (replayToPlay != nullptr)
        {
            if (const cResult result = StartReplay(); result.IsFailure())
            {
                return result;
            }
        }
        else
        {
            StartRecording();
        }
        StartSound("data");
        duel.ResetRound();
        UpdatePresentation();
        Logging::WriteMessage("Vantrel was initialized%s", duel.isDemoMode ? " (demo mode)" : "");
        return Results::Success;
    }

    cResult cVantrel::CleanUp()
    {
        // The loop thread has ended: the duel stands as it was after its last step.
        replayRecorder.Finish(duel);
        replayFile.Close();
        StopSound();
        ReleaseScene();
        Logging::WriteMessage("Vantrel was cleaned up");
        return Results::Success;
    }

    void cVantrel::OnSimulationStep(const float periodSeconds)
    {
        if (isPaused && !std::exchange(isFrameStepRequested, false))
        {
            return;
        }
        if (isPlayingReplay && !replayPlayer.BeginStep(duel))
        {
            if (!isReplayEndReported)
            {
                isReplayEndReported = true;
                ReportReplayEnd();
            }
            return;
        }
        replayRecorder.RecordStepStart(duel);
        const sStepOutcome outcome = duel.Step(periodSeconds);
        LogDuelEvents(outcome);
        isTitleDirty |= outcome.hasScoreChanged;
        PlayStepSounds(outcome);
        UpdatePresentation();
        replayRecorder.RecordStepEnd(duel);
        if (isPlayingReplay)
        {
            replayPlayer.EndStep();
        }
    }

    void cVantrel::StartRecording()
    {
        bool isOn = true;
        UserSettings::GetRecordReplays(isOn);
        if (!isOn)
        {
            return;
        }
        std::string reason;
        if (replayFile.Create(reason).IsFailure())
        {
            Logging::WriteError("This run isn't recorded: %s", reason.c_str());
            return;
        }
        if (replayRecorder.Start(replayFile, duel.isDemoMode).IsSuccess())
        {
            Logging::WriteMessage("Recording this run in \"%s\"", replayFile.GetPath());
        }
    }

    cResult cVantrel::StartReplay()
    {
        sReplay replay;
        std::string errorMessage;
        if (const cResult result = LoadReplay(replayToPlay, replay, errorMessage); result.IsFailure())
        {
            if (result == Results::OutOfMemory && errorMessage.empty())
            {
                Logging::WriteError("There isn't enough memory to load the replay \"%s\"", replayToPlay);
            }
            else
            {
                Logging::WriteError("The replay couldn't be loaded: %s", errorMessage.c_str());
            }
            return result;
        }
        duel.isDemoMode = replay.isDemo;
        const uint32_t stepCount = replay.stepCount;
        if (const cResult result = replayPlayer.Start(std::move(replay)); result.IsFailure())
        {
            return result;
        }
        isPlayingReplay = true;
        Logging::WriteMessage("Playing the replay \"%s\" (%u steps%s)", replayToPlay, static_cast<unsigned>(stepCount),
                              duel.isDemoMode ? ", the demo playing" : "");
        return Results::Success;
    }

    void cVantrel::ReportReplayEnd()
    {
        const unsigned stepCount = replayPlayer.GetStepIndex();
        if (!replayPlayer.GetReplay().hasEnd)
        {
            Logging::WriteMessage("The replay ended after %u steps; it has no recorded end (the run that recorded it "
                                  "didn't finish), so there is nothing to compare",
                                  stepCount);
            return;
        }
        sStateDifference difference;
        if (replayPlayer.IsAsRecorded(duel, difference))
        {
            Logging::WriteMessage("The replay ended after %u steps: the final state matches the recorded one",
                                  stepCount);
            return;
        }
        Logging::WriteMessage("The replay ended after %u steps: the final state doesn't match the recorded one: %s is "
                              "%.*s in the replay and %.*s here",
                              stepCount, difference.field, static_cast<int>(difference.expected.size()),
                              difference.expected.data(), static_cast<int>(difference.actual.size()),
                              difference.actual.data());
    }

    const char* cVantrel::GetWindowClassName() const
    {
        return "Halvi's Vantrel Main Window Class";
    }

    const uint16_t* cVantrel::GetLargeIconResource() const
    {
        return &kIconResource;
    }

    const uint16_t* cVantrel::GetSmallIconResource() const
    {
        return &kIconResource;
    }
}
