/*
 * Brings the application up step by step and takes it down again, mostly in reverse. Logging
 * starts first and ends last, so the steps between can write to the log. The window comes before
 * the graphics, which are given its handle, and the loop thread starts last, once everything else
 * is ready. StopApplication also copes with a start that broke off halfway, and its first failure
 * is the one it returns.
 */
#include "iApplication.h"

#include <Application/ApplicationLoop.h>
#include <Application/MainWindow.h>
#include <Graphics/Graphics.h>
#include <Logging/Logging.h>
#include <Time/Time.h>
#include <UserOutput/UserOutput.h>
#include <UserSettings/UserSettings.h>

namespace tevrak::Application
{
    namespace
    {
        constexpr uint32_t kLoopThreadExitTimeLimitInMilliseconds = 5000;

        // Keeps the earliest failure: a wait that timed out followed by a failed CleanUp still
        // gives TimeOut. The step is an argument and so has already run, whatever result holds.
        void RecordFailure(cResult& result, cResult stepResult)
        {
            if (result.IsSuccess() && stepResult.IsFailure())
            {
                result = stepResult;
            }
        }
    }

    cResult iApplication::StartApplication(const sStartupArguments& arguments)
    {
        if (const cResult result = Logging::Initialize(); result.IsFailure())
        {
            return result;
        }
        if (const cResult result = Time::Initialize(); result.IsFailure())
        {
            return result;
        }
        // Stored before the class is registered, because ReleaseMainWindow needs the same instance
        // to unregister it.
        instance = arguments.instance;
        if (const cResult result = RegisterWindowClass(
                instance, GetWindowClassName(), GetLargeIconResource(), GetSmallIconResource(), windowClass);
            result.IsFailure())
        {
            return result;
        }

        uint16_t width = 0;
        uint16_t height = 0;
        // The application's own wish comes first and the user's settings after it, so that a
        // setting can replace it.
        GetDesiredResolution(width, height);
        UserSettings::GetResolutionWidth(width);
        UserSettings::GetResolutionHeight(height);

        Platform::sWindow* window = nullptr;
        if (const cResult result =
                MakeMainWindow(instance, GetWindowTitle(), windowClass, width, height, *this, window);
            result.IsFailure())
        {
            return result;
        }
        resolutionWidth = width;
        resolutionHeight = height;
        ShowMainWindow(window, arguments.showCommand);
        // A window that can't go full screen still plays: the player sees the game and the log says why.
        if (bool isFullScreen = false; UserSettings::GetFullScreen(isFullScreen).IsSuccess() && isFullScreen)
        {
            SetMainWindowFullScreen(window, true);
        }

        // mainWindow was filled in by the window procedure while MakeMainWindow ran.
        UserOutput::SetMessageBoxOwner(mainWindow.load());

        bool isVsyncOn = false;
        UserSettings::GetVsync(isVsyncOn);
        if (const cResult result =
                Graphics::Initialize({mainWindow.load(), resolutionWidth, resolutionHeight, isVsyncOn});
            result.IsFailure())
        {
            return result;
        }
        if (const cResult result = Initialize(); result.IsFailure())
        {
            return result;
        }
        if (const cResult result = loopThread.Start(LoopThreadEntry, this); result.IsFailure())
        {
            Logging::WriteError("The application loop thread couldn't be started");
            return result;
        }
        return Results::Success;
    }

    cResult iApplication::StopApplication()
    {
        cResult result = Results::Success;
        // Raised before the wait, so that the loop thread can learn of the exit while it is being
        // waited for.
        isExiting.store(true);
        // The thread isn't held when the start failed before reaching it.
        if (loopThread.IsHeld())
        {
            const cResult waitResult = loopThread.WaitForExit(kLoopThreadExitTimeLimitInMilliseconds);
            if (waitResult == Results::TimeOut)
            {
                Logging::WriteError("The application loop thread didn't exit after waiting %u milliseconds",
                    kLoopThreadExitTimeLimitInMilliseconds);
            }
            RecordFailure(result, waitResult);
        }
        RecordFailure(result, CleanUp());
        // The graphics and the message boxes let go of the window before ReleaseMainWindow
        // destroys it.
        Graphics::CleanUp();
        UserOutput::SetMessageBoxOwner(nullptr);
        RecordFailure(result, ReleaseMainWindow(*this));
        Logging::CleanUp();
        RecordFailure(result, Logging::GetCleanUpResult());
        return result;
    }
}
