/*
 * Brings the game up, passes the loop's steps and frames to the current screen, and saves changed
 * options at the end. Initialize loads input and settings before it starts the session and the
 * first round; sound is only prepared there and opens after the first frame is presented. The
 * options taken near the end of Initialize are the baseline SaveChangedOptions compares with, so
 * it writes nothing when they still match.
 */
#include "cVantrel.h"

#include "DemoSwitch.h"

#include <Logging/Logging.h>
#include <UserSettings/UserSettings.h>

namespace tevrak
{
    namespace
    {
        // Both icon getters return this constant's address, which stays valid after they return
        // because it has static storage.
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
        cDuelSession& session = m_duelScreen.GetSession();
        if (const cResult result = m_duelScreen.GetView().SetUp(); result.IsFailure())
        {
            return result;
        }
        if (const cResult result = LoadInputData("data"); result.IsFailure())
        {
            return result;
        }
        // These two follow LoadInputData because they build on the actions and bindings it sets
        // up. Neither returns a result, so a bad file here does not stop the start-up.
        LoadGamepadMapping("data");
        LoadPlayerControls();
        bool isFrameDataShown = false;
        UserSettings::GetFrameData(isFrameDataShown);
        session.ShowFrameData(isFrameDataShown);
        UserSettings::GetMaxFrameRate(maxFrameRate);
        UserSettings::GetFullScreen(m_isFullScreen);
        UserSettings::GetVsync(m_isVsyncOn);
        // Read once, on the main thread, before the loop thread exists.
        if (const cResult result = session.Start(ReadDemoSwitch(), m_replayToPlay); result.IsFailure())
        {
            return result;
        }
        // Has to run before m_savedOptions is taken, or the baseline would hold the default sound
        // options instead of the player's.
        m_soundOutput.Prepare("data");
        session.StartRound();
        m_duelScreen.UpdateView();
        m_savedOptions = GetCurrentOptions();
        Logging::WriteMessage("Vantrel was initialized%s", session.GetDuel().isDemoMode ? " (demo mode)" : "");
        return Results::Success;
    }

    cResult cVantrel::CleanUp()
    {
        // The loop thread has ended: the duel stands as it was after its last step.
        m_duelScreen.GetSession().Finish();
        // A quit from the menus, or by the quit key while they were open, leaves changes not saved yet.
        SaveChangedOptions();
        m_soundOutput.Stop();
        m_duelScreen.GetView().Release();
        Logging::WriteMessage("Vantrel was cleaned up");
        return Results::Success;
    }

    void cVantrel::OnFirstFramePresented()
    {
        m_soundOutput.Start();
    }

    sMenuOptions cVantrel::GetCurrentOptions() const
    {
        // Matched by position, so the order here must follow sMenuOptions.
        return {m_soundOutput.IsSoundOn(), m_soundOutput.GetVolume(), m_isFullScreen, m_isVsyncOn, maxFrameRate,
                m_duelScreen.GetSession().IsFrameDataShown()};
    }

    void cVantrel::SaveChangedOptions()
    {
        using UserSettings::eSetting;
        const sMenuOptions options = GetCurrentOptions();
        const sMenuOptions& saved = m_savedOptions;
        const struct
        {
            bool isChanged;
            UserSettings::sChange change;
        } candidates[] = {
            {options.isSoundOn != saved.isSoundOn, {eSetting::Sound, options.isSoundOn}},
            {options.soundVolume != saved.soundVolume, {eSetting::SoundVolume, options.soundVolume}},
            {options.isFullScreen != saved.isFullScreen, {eSetting::FullScreen, options.isFullScreen}},
            {options.isVsyncOn != saved.isVsyncOn, {eSetting::Vsync, options.isVsyncOn}},
            {options.maxFrameRate != saved.maxFrameRate, {eSetting::MaxFrameRate, options.maxFrameRate}},
            {options.isFrameDataShown != saved.isFrameDataShown, {eSetting::FrameData, options.isFrameDataShown}},
        };
        // Has room for every option changing at once. If only the volume went from 100 to 80, one
        // entry is filled and changeCount is 1.
        UserSettings::sChange changes[std::size(candidates)];
        size_t changeCount = 0;
        for (const auto& candidate : candidates)
        {
            if (candidate.isChanged)
            {
                changes[changeCount++] = candidate.change;
            }
        }
        if (changeCount > 0 && UserSettings::SaveSettings({changes, changeCount}).IsSuccess())
        {
            // The baseline moves only after a successful write, so after a failure the next call
            // finds the same differences and tries again.
            m_savedOptions = options;
        }
    }

    void cVantrel::OnSimulationStep(const float periodSeconds)
    {
        m_screen->Step(periodSeconds);
    }

    void cVantrel::OnSubmitFrame(float /*systemSeconds*/, float /*secondsSinceLastStep*/)
    {
        // Cast before dividing, since whole numbers would turn 1280 / 960 into 1 instead of about
        // 1.33. A zero width or height gives 1 and avoids a division by zero.
        const float aspectRatio = resolutionWidth != 0 && resolutionHeight != 0
                                      ? static_cast<float>(resolutionWidth) / static_cast<float>(resolutionHeight)
                                      : 1.0f;
        m_screen->Submit({aspectRatio, m_isLayoutB});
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
