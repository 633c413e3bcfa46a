#pragma once

#include <Concurrency/cThread.h>
#include <Platform/sWindow.h>
#include <Results/Results.h>

#include <atomic>
#include <cstdint>

namespace tevrak::Application
{
    // Opaque stand-in for the module that started the program; the Linux back end has none and passes null.
    struct sInstance;

    struct sStartupArguments
    {
        sInstance* instance = nullptr;
        const char* commandLine = "";  // kept for the record's shape; nothing reads it
        int32_t showCommand = 0;       // how the new window is first shown, where the system has such a thing
    };

    namespace DisplayRequests
    {
        inline constexpr uint8_t FullScreenOn = 1;
        inline constexpr uint8_t FullScreenOff = 2;
        inline constexpr uint8_t VsyncOn = 4;
        inline constexpr uint8_t VsyncOff = 8;
    }

    class iApplication
    {
    public:
        uint64_t simulatedTickCount = 0;
        Concurrency::cThread loopThread;
        float timeScale = 1.0f;
        // Written by the main thread and by the game's exit request on the loop thread.
        std::atomic<bool> isExiting{false};
        // Written by the main thread as the window comes and goes; read by the loop thread.
        std::atomic<Platform::sWindow*> mainWindow{nullptr};
        uint16_t windowClass = 0;
        sInstance* instance = nullptr;
        // Set by the game's exit request on the loop thread while the close button may be read on the main one.
        std::atomic<int32_t> exitCode{0};
        uint16_t resolutionWidth = 0;
        uint16_t resolutionHeight = 0;
        // Frames a second at the most; 0 draws them as fast as the renderer takes them. Set before the loop starts,
        // then only by the loop thread (the game's frame input).
        uint16_t maxFrameRate = 0;
        // Full screen and vertical sync as the loop thread asks for them (the game's options), carried out by the
        // main thread before it draws its next frame: DisplayRequests bits, the latest of each pair winning.
        std::atomic<uint8_t> displayRequests{0};

        iApplication() = default;
        iApplication(const iApplication&) = delete;
        iApplication& operator=(const iApplication&) = delete;

        // Removes a window and class that are still there and forgets the loop thread.
        virtual ~iApplication() = 0;

        virtual void GetDesiredResolution(uint16_t& width, uint16_t& height) const
        {
            width = 512;
            height = 512;
        }
        virtual float GetSimulationPeriod() const { return 1.0f / 15.0f; }
        virtual void OnFrameInput() {}
        virtual void OnFrameTime(float /*elapsedSeconds*/) {}
        virtual void OnStepsDone() {}
        virtual void OnSimulationStep(float /*periodSeconds*/) {}
        virtual void OnSubmitFrame(float /*systemSeconds*/, float /*secondsSinceLastStep*/) {}
        // Main thread, once, right after the first frame has been presented: for the set-up the first picture
        // does not need.
        virtual void OnFirstFramePresented() {}
        virtual cResult Initialize() = 0;
        virtual cResult CleanUp() = 0;
        virtual const char* GetWindowTitle() const = 0;
        virtual const char* GetWindowClassName() const = 0;
        // A null icon resource means the system's standard application icon.
        virtual const uint16_t* GetLargeIconResource() const { return nullptr; }
        virtual const uint16_t* GetSmallIconResource() const { return nullptr; }

        // Any thread: asks the main thread to switch the main window to full screen or back, or to present in step
        // with the display or not.
        void RequestFullScreen(bool isFullScreen);
        void RequestVsync(bool isVsyncOn);

        // Main thread, once. Stops at the first failure and undoes nothing: StopApplication() does that.
        cResult StartApplication(const sStartupArguments& arguments);
        // Main thread, once, also after a failed start. Runs every step; returns the first failure.
        cResult StopApplication();
    };
}
