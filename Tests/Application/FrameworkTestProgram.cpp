// A small program on the application framework, started by the run tests as a child process; its entry
// function is the back end's (FrameworkTestProgram.<back end>.cpp).
//
// Switches:
//   --quit-after N       asks to quit from the loop thread once N frames have been submitted
//   --exit-code C        the exit code that quitting sets (0 unless given)
//   --title TEXT         sets the window title from the loop thread until it has been applied
//   --fail-wait-after N  the renderer's hand-over reports a failed wait once N frames have been submitted
//   --message-sink       message boxes print "BOX: <text>" on standard output instead of opening
#include "FrameworkTestProgram.h"

#include <Application/ApplicationLoop.h>
#include <Application/MainWindow.h>
#include <Application/RunApplication.h>
#include <Graphics/Graphics.h>
#include <Graphics/cEffect.h>
#include <Logging/Logging.h>
#include <UserOutput/UserOutput.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using namespace tevrak;

namespace
{
    constexpr const char* kClassName = "Framework Test Window Class";
    // The game's icon: "data/Icons/101.bmp" on Linux, icon group 101 among the program's resources on Windows.
    constexpr uint16_t kIconResource = 101;

    std::atomic<long> s_framesSubmitted{0};
    long s_failWaitAfter = -1;

    cResult WaitThenFail(uint32_t timeLimitInMilliseconds)
    {
        if (s_failWaitAfter >= 0 && s_framesSubmitted.load() >= s_failWaitAfter)
        {
            return Results::Failure;
        }
        return Graphics::WaitUntilSubmittable(timeLimitInMilliseconds);
    }

    class cFrameworkTestApplication final : public Application::iApplication
    {
    public:
        long quitAfter = -1;
        int32_t exitCodeOnQuit = 0;
        const char* title = nullptr;

        ~cFrameworkTestApplication() override { ReleaseEffect(); }

        void GetDesiredResolution(uint16_t& width, uint16_t& height) const override
        {
            width = 640;
            height = 480;
        }
        float GetSimulationPeriod() const override { return 1.0f / 60.0f; }

        void OnFrameInput() override
        {
            if (title != nullptr &&
                Application::SetMainWindowTitle(mainWindow.load(), title, 20).IsSuccess())
            {
                title = nullptr;
            }
            if (!m_isQuitting && quitAfter >= 0 && s_framesSubmitted.load() >= quitAfter)
            {
                // The game's exit request: set the code, close the window and wait for it, then end the loop.
                m_isQuitting = true;
                exitCode.store(exitCodeOnQuit);
                Application::CloseMainWindow(mainWindow.load());
                isExiting.store(true);
            }
        }

        void OnSimulationStep(float) override { ++m_steps; }

        void OnSubmitFrame(float systemSeconds, float) override
        {
            Graphics::sRenderData& renderData = Graphics::GetRenderDataBeingSubmitted();
            renderData.clearColor.red = 0.1f;
            renderData.clearColor.green = systemSeconds - static_cast<float>(static_cast<int>(systemSeconds));
            renderData.clearColor.blue = 0.3f;
            s_framesSubmitted.fetch_add(1);
        }

        cResult Initialize() override
        {
            // The effect's shaders come from "data/": without them the start fails, as the game's would.
            m_effect = new (std::nothrow) Graphics::cEffect;
            if (m_effect == nullptr)
            {
                return Results::OutOfMemory;
            }
            if (const cResult result = m_effect->Load(); result.IsFailure())
            {
                ReleaseEffect();
                return result;
            }
            Logging::WriteMessage("Test application initialized");
            return Results::Success;
        }

        cResult CleanUp() override
        {
            ReleaseEffect();
            Logging::WriteMessage("Test application submitted %ld frames and ran %ld steps", s_framesSubmitted.load(),
                                  m_steps);
            return Results::Success;
        }

        const char* GetWindowTitle() const override { return "Framework Test"; }
        const char* GetWindowClassName() const override { return kClassName; }
        const uint16_t* GetLargeIconResource() const override { return &kIconResource; }
        const uint16_t* GetSmallIconResource() const override { return &kIconResource; }

    private:
        void ReleaseEffect()
        {
            if (m_effect != nullptr)
            {
                m_effect->Release();
                m_effect = nullptr;
            }
        }

        Graphics::cEffect* m_effect = nullptr;
        bool m_isQuitting = false;
        long m_steps = 0;
    };

    void PrintBox(const char*, const char* text, void*)
    {
        std::printf("BOX: %s\n", text);
        std::fflush(stdout);
    }
}

namespace tevrak::test
{
    int RunFrameworkTestProgram(
        const std::vector<std::string>& switches, const Application::sStartupArguments& startupArguments)
    {
        cFrameworkTestApplication application;
        for (size_t i = 0; i < switches.size(); ++i)
        {
            const bool hasValue = i + 1 < switches.size();
            if (switches[i] == "--quit-after" && hasValue)
            {
                application.quitAfter = std::atol(switches[++i].c_str());
            }
            else if (switches[i] == "--exit-code" && hasValue)
            {
                application.exitCodeOnQuit = std::atoi(switches[++i].c_str());
            }
            else if (switches[i] == "--title" && hasValue)
            {
                application.title = switches[++i].c_str();
            }
            else if (switches[i] == "--fail-wait-after" && hasValue)
            {
                s_failWaitAfter = std::atol(switches[++i].c_str());
            }
            else if (switches[i] == "--message-sink")
            {
                UserOutput::SetMessageSink(PrintBox, nullptr);
            }
            else
            {
                std::fprintf(stderr, "Unknown switch \"%s\"\n", switches[i].c_str());
                return 2;
            }
        }

        static const Application::sRendererHandOver failingHandOver = {
            WaitThenFail, Graphics::SetElapsedTimes, Graphics::SignalSubmissionComplete,
            Graphics::SetNextStepTick};
        if (s_failWaitAfter >= 0)
        {
            Application::SetRendererHandOverOverride(&failingHandOver);
        }
        return Application::RunApplication(application, startupArguments);
    }
}
