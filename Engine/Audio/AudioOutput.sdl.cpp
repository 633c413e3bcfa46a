#include "AudioOutput.h"

#include "AlsaMessages.posix.h"

#include <Logging/Logging.h>
#include <Platform/LoadedLibraries.posix.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace tevrak::Audio
{
    namespace
    {
        // 10 ms a buffer: a sound starts within a frame or so of its step.
        constexpr uint16_t kBufferFrames = 480;
        // The 64-bit type matters, as 480 * 1,000,000,000 doesn't fit in 32 bits. At 48,000 frames
        // a second the result is 10,000,000 ns.
        constexpr int64_t kBufferNanoseconds = int64_t{kBufferFrames} * 1'000'000'000 / kOutputRate;

        struct sFeed
        {
            cMixer* mixer = nullptr;
            cPlayQueue* requests = nullptr;
            // The device's thread alone writes these; StopOutput reads them once the device is closed.
            std::chrono::steady_clock::time_point lastBufferTime;
            uint64_t bufferCount = 0;
            uint64_t lateBufferCount = 0;
        };

        SDL_AudioDeviceID s_device = 0;
        sFeed s_feed;
        bool s_isLostReported = false;

        void FillBuffer(void* const userData, Uint8* const stream, const int byteCount)
        {
            auto& feed = *static_cast<sFeed*>(userData);
            // A buffer asked for more than two buffers' time after the one before: what the device held ran
            // out before it came.
            const auto now = std::chrono::steady_clock::now();
            const auto sinceLast = std::chrono::duration_cast<std::chrono::nanoseconds>(now - feed.lastBufferTime);
            // The first buffer has none before it to measure from. With 10 ms buffers, a gap of 25
            // ms counts as late and one of exactly 20 ms doesn't.
            if (feed.bufferCount != 0 && sinceLast.count() > 2 * kBufferNanoseconds)
            {
                ++feed.lateBufferCount;
            }
            feed.lastBufferTime = now;
            ++feed.bufferCount;
            // SDL gives the size in bytes, while the mixer counts frames of one 16-bit sample per
            // channel. With two channels, 1920 bytes are 480 frames.
            const auto frameCount = static_cast<uint32_t>(byteCount) / (kOutputChannelCount * sizeof(int16_t));
            PlayAndMix(*feed.requests, *feed.mixer, reinterpret_cast<int16_t*>(stream), frameCount);
        }
    }

    cResult StartOutput(cMixer& mixer, cPlayQueue& requests)
    {
        if (s_device != 0)
        {
            return Results::Success;
        }
        SilenceAlsaMessages();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            Logging::WriteMessage("SDL failed to start its audio, so the game plays without sound: %s",
                                  SDL_GetError());
            return Results::Failure;
        }
        // The sound server's and the driver's libraries SDL opened.
        Platform::KeepLoadedLibraries();
        s_feed = {};
        s_feed.mixer = &mixer;
        s_feed.requests = &requests;
        SDL_AudioSpec desired = {};
        desired.freq = static_cast<int>(kOutputRate);
        desired.format = AUDIO_S16SYS;
        desired.channels = static_cast<Uint8>(kOutputChannelCount);
        desired.samples = kBufferFrames;
        desired.callback = &FillBuffer;
        desired.userdata = &s_feed;
        // No changes allowed: SDL converts to whatever the device plays, so the mixer's format always holds.
        SDL_AudioSpec obtained = {};
        s_device = SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained, 0);
        if (s_device == 0)
        {
            Logging::WriteMessage("SDL failed to open an audio output device (driver %s), so the game plays "
                                  "without sound: %s",
                                  SDL_GetCurrentAudioDriver() != nullptr ? SDL_GetCurrentAudioDriver() : "none",
                                  SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return Results::Failure;
        }
        s_isLostReported = false;
        Logging::WriteMessage("Sound plays through SDL's %s audio driver: %u Hz, %u channels, %u frames a buffer",
                              SDL_GetCurrentAudioDriver(), kOutputRate, kOutputChannelCount, kBufferFrames);
        SDL_PauseAudioDevice(s_device, 0);
        return Results::Success;
    }

    bool CheckOutput()
    {
        if (s_device == 0 || s_isLostReported)
        {
            return false;
        }
        // An open device reports itself stopped only once it is lost; playing and paused both
        // count as present. The lost device stays open until StopOutput closes it.
        if (SDL_GetAudioDeviceStatus(s_device) != SDL_AUDIO_STOPPED)
        {
            return true;
        }
        s_isLostReported = true;
        Logging::WriteMessage("The audio output device went away, so the game plays on without sound");
        return false;
    }

    void ReleaseThreadData()
    {
        // SDL keeps an error text for each thread that called it, and frees it by itself only for its own threads.
        SDL_TLSCleanup();
    }

    void StopOutput()
    {
        if (s_device == 0)
        {
            return;
        }
        // Closing ends the callbacks, so the counts can be read below without a lock.
        SDL_CloseAudioDevice(s_device);
        s_device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Logging::WriteMessage("The audio output played %llu buffers, %llu of them late (underruns)",
                              static_cast<unsigned long long>(s_feed.bufferCount),
                              static_cast<unsigned long long>(s_feed.lateBufferCount));
        // Drops the pointers to the mixer and the queue, which may be destroyed from here on.
        s_feed = sFeed{};
    }
}
