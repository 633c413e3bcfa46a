#pragma once

#include "cMixer.h"
#include "cPlayQueue.h"

#include <windows.h>

#include <xaudio2.h>

#include <atomic>
#include <cstdint>

namespace tevrak::Audio
{
    // 10 ms a buffer, one of XAudio2's passes, and three in the voice's queue: one plays while the next waits and
    // the third is being mixed, and a sound starts within a frame or two of its step.
    inline constexpr uint32_t kXAudioBufferFrames = 480;
    inline constexpr uintptr_t kXAudioBufferCount = 3;

    // XAudio2's callback interfaces are never deleted through (they have no destructor at all): the feed is a
    // static object that outlives every call.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
    // The source voice's callbacks, all on XAudio2's own thread: each buffer that has played is mixed anew and
    // queued again. Nothing here allocates, locks or waits.
    class cXAudioFeed final : public IXAudio2VoiceCallback
    {
    public:
        // Silences the buffers and counts from zero; before the voice starts.
        void Begin(cMixer& mixer, cPlayQueue& requests, IXAudio2SourceVoice* voice);

        // The buffers start silent: the mixer is touched by XAudio2's thread alone.
        HRESULT SubmitAll();

        // From here on a buffer that ends is not queued again, so the voice can be stopped and destroyed.
        void BeginStop() { m_isStopping.store(true, std::memory_order_release); }

        void STDMETHODCALLTYPE OnVoiceProcessingPassStart(UINT32 bytesRequired) override;
        void STDMETHODCALLTYPE OnBufferEnd(void* context) override;
        void STDMETHODCALLTYPE OnVoiceProcessingPassEnd() override {}
        void STDMETHODCALLTYPE OnStreamEnd() override {}
        void STDMETHODCALLTYPE OnBufferStart(void*) override {}
        void STDMETHODCALLTYPE OnLoopEnd(void*) override {}
        void STDMETHODCALLTYPE OnVoiceError(void*, HRESULT) override {}

        // XAudio2's thread alone writes these; they are read once the voice is destroyed.
        uint64_t bufferCount = 0;
        uint64_t lateBufferCount = 0;

    private:
        HRESULT Submit(uintptr_t index);

        cMixer* m_mixer = nullptr;
        cPlayQueue* m_requests = nullptr;
        IXAudio2SourceVoice* m_voice = nullptr;
        std::atomic<bool> m_isStopping{false};
        bool m_isStarving = false;
        uint32_t m_queuedCount = 0;
        int16_t m_samples[kXAudioBufferCount][kXAudioBufferFrames * kOutputChannelCount] = {};
    };
#pragma GCC diagnostic pop
}
