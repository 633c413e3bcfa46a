#include "cVantrel.h"

#include "DemoSwitch.h"

#include <Logging/Logging.h>
#include <UserSettings/UserSettings.h>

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
        cDuelSession& session = m_duelScreen.GetSession();
        if (const cResult result = m_duelScreen.GetView().SetUp(); result.IsFailure())
        {
            return result;
        }
        if (const cResult result = LoadInputData("data"); result.IsFailure())
        {
            return result;
        }
        LoadGamepadMapping("data");
        bool isFrameDataShown = false;
        UserSettings::GetFrameData(isFrameDataShown);
        session.ShowFrameData(isFrameDataShown);
        UserSettings::GetMaxFrameRate(maxFrameRate);
        // Read once, on the main thread, before the loop thread exists.
        if (const cResult result = session.Start(ReadDemoSwitch(), m_replayToPlay); result.IsFailure())
        {
            return result;
        }
        m_soundOutput.Prepare("data");
        session.StartRound();
        m_duelScreen.UpdateView();
        Logging::WriteMessage("Vantrel was initialized%s", session.GetDuel().isDemoMode ? " (demo mode)" : "");
        return Results::Success;
    }

    cResult cVantrel::CleanUp()
    {
        // The loop thread has ended: the duel stands as it was after its last step.
        m_duelScreen.GetSession().Finish();
        m_soundOutput.Stop();
        m_duelScreen.GetView().Release();
        Logging::WriteMessage("Vantrel was cleaned up");
        return Results::Success;
    }

    void cVantrel::OnFirstFramePresented()
    {
        m_soundOutput.Start();
    }

    void cVantrel::OnSimulationStep(const float periodSeconds)
    {
        m_screen->Step(periodSeconds);
    }

    void cVantrel::OnSubmitFrame(float /*systemSeconds*/, float /*secondsSinceLastStep*/)
    {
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
