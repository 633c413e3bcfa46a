#pragma once

// What the main window tests of both back ends share: a bare application and the main thread's pump.

#include <Application/MainWindow.h>
#include <Logging/Logging.h>
#include <Support/TestSupport.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace tevrak::test
{
    inline constexpr const char* kWindowTestClassName = "Window Test Class";

    class cWindowApplication final : public Application::iApplication
    {
    public:
        cResult Initialize() override { return Results::Success; }
        cResult CleanUp() override { return Results::Success; }
        const char* GetWindowTitle() const override { return "Window Test"; }
        const char* GetWindowClassName() const override { return kWindowTestClassName; }
    };

    // Pumps the main thread's messages, as the message loop does between frames, until the condition holds
    // or ten seconds have passed.
    template <typename tCondition>
    bool PumpUntil(tCondition condition, Application::sWindowMessage& message)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                return false;
            }
            if (!Application::TakeAndDispatchWindowMessage(message))
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return true;
    }

    // Closes the log and gives its lines.
    inline std::vector<std::string> LogLines()
    {
        Logging::CleanUp();
        return SplitLines(ReadWholeFile(Logging::kFileName));
    }
}
