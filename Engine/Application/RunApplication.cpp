/*
 * Runs the application from start to stop on one thread, alternating between window messages and
 * frames. Each time the queue is empty, the loop applies the display changes asked for since the
 * last frame, then renders. Its one way out is the quit message, so a lost graphics device also
 * ends the program by destroying the window and waiting for that message.
 */
#include "RunApplication.h"

#include <Application/MainWindow.h>
#include <Graphics/Graphics.h>
#include <Logging/Logging.h>
#include <UserOutput/UserOutput.h>

namespace tevrak::Application
{
    namespace
    {
        void TakeDisplayRequests(iApplication& application)
        {
            // Takes all request bits and clears them in one atomic step, so a bit set after this
            // waits for the next frame instead of being lost.
            const uint8_t requests = application.displayRequests.exchange(0);
            if (requests == 0)
            {
                return;
            }
            if (Platform::sWindow* const window = application.mainWindow.load(); window != nullptr)
            {
                // If both bits of a pair are set, on wins over off. With no window, a full-screen
                // request is dropped, while vsync below is still applied.
                if ((requests & DisplayRequests::FullScreenOn) != 0)
                {
                    SetMainWindowFullScreen(window, true);
                }
                else if ((requests & DisplayRequests::FullScreenOff) != 0)
                {
                    SetMainWindowFullScreen(window, false);
                }
            }
            if ((requests & DisplayRequests::VsyncOn) != 0)
            {
                Graphics::SetVsync(true);
            }
            else if ((requests & DisplayRequests::VsyncOff) != 0)
            {
                Graphics::SetVsync(false);
            }
        }

        int32_t RunMessageLoop(iApplication& application)
        {
            sWindowMessage message;
            bool isDeviceLossHandled = false;
            bool isFirstFrameShown = false;
            for (;;)
            {
                // A frame is drawn only when no message waits, so a burst of messages is handled first.
                if (!TakeAndDispatchWindowMessage(message))
                {
                    TakeDisplayRequests(application);
                    Graphics::RenderFrame();
                    // The flag is tested first, so the gamepad start and the callback happen once,
                    // after the first presented frame.
                    if (!isFirstFrameShown && Graphics::HasPresentedFrame())
                    {
                        isFirstFrameShown = true;
                        StartGamepadInput();
                        application.OnFirstFramePresented();
                    }
                    if (Graphics::IsDeviceLost() && !isDeviceLossHandled)
                    {
                        // No fault of the program's, nor an end the player chose: the program ends as the close
                        // button would end it, with exit code 1.
                        isDeviceLossHandled = true;
                        // Stored before the window is destroyed, because the window's end reads
                        // exitCode for its quit message: 1 here becomes message.exitCode 1 and the
                        // program's result. The flag above keeps later frames from repeating this.
                        application.exitCode.store(1);
                        if (Platform::sWindow* window = application.mainWindow.load(); window != nullptr)
                        {
                            DestroyMainWindow(window);
                        }
                    }
                }
                if (message.isQuit)
                {
                    return message.exitCode;
                }
            }
        }
    }

    int RunApplication(iApplication& application, const sStartupArguments& arguments)
    {
        if (application.StartApplication(arguments).IsFailure())
        {
            Logging::WriteError("Application initialization failed!");
            UserOutput::ShowMessage(
                "Initialization failed! (Check the log file for details.) This program will now exit.");
            // StopApplication also follows a failed start, so it must cope with an application
            // that is only partly started.
            application.StopApplication();
            return 1;
        }
        Logging::WriteMessage("The application was successfully initialized");
        const int32_t exitCode = RunMessageLoop(application);
        application.StopApplication();
        return exitCode;
    }
}
