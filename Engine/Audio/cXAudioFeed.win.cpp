#include "cXAudioFeed.win.h"

#include <algorithm>
#include <iterator>

namespace tevrak::Audio
{
    static_assert(kXAudioBufferFrames >= kOutputRate / 100, "a buffer holds at least one 10 ms pass of XAudio2");

    void cXAudioFeed::Begin(cMixer& mixer, cPlayQueue& requests, IXAudio2SourceVoice* const voice)
    {
        m_mixer = &mixer;
        m_requests = &requests;
        m_voice = voice;
        m_isStopping.store(false, std::memory_order_relaxed);
        m_isStarving = false;
        m_queuedCount = 0;
        bufferCount = 0;
        lateBufferCount = 0;
        for (auto& samples : m_samples)
        {
            std::fill(std::begin(samples), std::end(samples), int16_t{0});
        }
    }

    HRESULT cXAudioFeed::SubmitAll()
    {
        for (uintptr_t index = 0; index < kXAudioBufferCount; ++index)
        {
            if (const HRESULT result = Submit(index); FAILED(result))
            {
                return result;
            }
        }
        return S_OK;
    }

    void cXAudioFeed::OnVoiceProcessingPassStart(const UINT32 bytesRequired)
    {
        // The voice's queue runs dry in this pass: the next buffer comes too late to play in time. Two queued
        // buffers always cover a pass, and Wine's XAudio2 asks for bytes even then (it counts every queued
        // buffer as if it had been read as far as the current one), so only a shorter queue is believed.
        if (bytesRequired > 0 && m_queuedCount < 2 && bufferCount > 0 &&
            !m_isStopping.load(std::memory_order_acquire))
        {
            m_isStarving = true;
        }
    }

    void cXAudioFeed::OnBufferEnd(void* const context)
    {
        ++bufferCount;
        --m_queuedCount;
        if (m_isStopping.load(std::memory_order_acquire))
        {
            return;
        }
        const auto index = reinterpret_cast<uintptr_t>(context);
        PlayAndMix(*m_requests, *m_mixer, m_samples[index], kXAudioBufferFrames);
        if (m_isStarving)
        {
            ++lateBufferCount;
            m_isStarving = false;
        }
        // A buffer that cannot be queued leaves the queue one shorter; starvation then shows in the count.
        Submit(index);
    }

    HRESULT cXAudioFeed::Submit(const uintptr_t index)
    {
        XAUDIO2_BUFFER buffer = {};
        buffer.AudioBytes = sizeof(m_samples[index]);
        buffer.pAudioData = reinterpret_cast<const BYTE*>(m_samples[index]);
        buffer.pContext = reinterpret_cast<void*>(index);
        const HRESULT result = m_voice->SubmitSourceBuffer(&buffer, nullptr);
        if (SUCCEEDED(result))
        {
            ++m_queuedCount;
        }
        return result;
    }
}
