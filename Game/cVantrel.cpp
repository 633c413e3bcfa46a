#include "cVantrel.h"

#include "DemoSwitch.h"

#include <Logging/Logging.h>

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
        // Read once, on the main thread, before the loop thread exists.
        isDemoMode = ReadDemoSwitch();
        ResetRound();
        Logging::WriteMessage("Vantrel was initialized%s", isDemoMode ? " (demo mode)" : "");
        return Results::Success;
    }

    cResult cVantrel::CleanUp()
    {
        ReleaseScene();
        Logging::WriteMessage("Vantrel was cleaned up");
        return Results::Success;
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
