#include "cMixer.h"

#include <algorithm>
#include <cmath>

namespace tevrak::Audio
{
    namespace
    {
        constexpr uint64_t kFixedOne = uint64_t{1} << 32;
        constexpr float kFractionScale = 1.0f / 4294967296.0f;
        constexpr float kSampleScale = 1.0f / 32768.0f;

        float Clamp(const float value, const float low, const float high)
        {
            return std::min(std::max(value, low), high);
        }
    }

    void cMixer::SetSounds(const sSound* const sounds, const uint32_t count)
    {
        for (sVoice& voice : m_voices)
        {
            voice.sound = nullptr;
        }
        m_sounds = sounds;
        m_soundCount = sounds == nullptr ? 0 : count;
    }

    void cMixer::SetMasterGain(const float gain)
    {
        m_masterGain = Clamp(gain, 0.0f, 1.0f);
    }

    void cMixer::Play(const sPlayRequest& request)
    {
        if (request.sound >= m_soundCount)
        {
            return;
        }
        const sSound& sound = m_sounds[request.sound];
        if (sound.samples == nullptr || sound.frameCount == 0 || sound.sampleRate == 0 ||
            (sound.channelCount != 1 && sound.channelCount != 2))
        {
            return;
        }
        sVoice* chosen = &m_voices[0];
        for (sVoice& voice : m_voices)
        {
            if (voice.sound == nullptr)
            {
                chosen = &voice;
                break;
            }
            if (voice.startOrder < chosen->startOrder)
            {
                chosen = &voice;
            }
        }
        // Equal power across the pan: sqrt is exact in IEEE arithmetic, so every platform mixes the same samples.
        const float gain = Clamp(request.gain, 0.0f, 1.0f);
        const float pan = Clamp(request.pan, -1.0f, 1.0f);
        chosen->sound = &sound;
        chosen->position = 0;
        chosen->step = (uint64_t{sound.sampleRate} << 32) / kOutputRate;
        chosen->leftGain = gain * std::sqrt((1.0f - pan) * 0.5f);
        chosen->rightGain = gain * std::sqrt((1.0f + pan) * 0.5f);
        chosen->startOrder = ++m_startCount;
    }

    void cMixer::MixVoice(sVoice& voice, float* const block, const uint32_t frameCount)
    {
        const sSound& sound = *voice.sound;
        const uint64_t end = uint64_t{sound.frameCount} << 32;
        const uint32_t channels = sound.channelCount;
        for (uint32_t i = 0; i < frameCount; ++i)
        {
            if (voice.position >= end)
            {
                voice.sound = nullptr;
                return;
            }
            // Linear between this frame and the next; the last frame fades to silence.
            const uint32_t index = static_cast<uint32_t>(voice.position >> 32);
            const float fraction = static_cast<float>(voice.position & (kFixedOne - 1)) * kFractionScale;
            const bool hasNext = index + 1 < sound.frameCount;
            const int16_t* const frame = sound.samples + size_t{index} * channels;
            float left = frame[0];
            float right = frame[channels - 1];
            const float nextLeft = hasNext ? frame[channels] : 0.0f;
            const float nextRight = hasNext ? frame[2 * channels - 1] : 0.0f;
            left += (nextLeft - left) * fraction;
            right += (nextRight - right) * fraction;
            block[2 * i] += left * kSampleScale * voice.leftGain;
            block[2 * i + 1] += right * kSampleScale * voice.rightGain;
            voice.position += voice.step;
        }
    }

    void cMixer::Mix(int16_t* output, uint32_t frameCount)
    {
        while (frameCount > 0)
        {
            const uint32_t frames = std::min(frameCount, kBlockFrames);
            std::fill(m_block, m_block + frames * kOutputChannelCount, 0.0f);
            for (sVoice& voice : m_voices)
            {
                if (voice.sound != nullptr)
                {
                    MixVoice(voice, m_block, frames);
                }
            }
            for (uint32_t i = 0; i < frames * kOutputChannelCount; ++i)
            {
                const float sample = Clamp(m_block[i] * m_masterGain, -1.0f, 1.0f) * 32767.0f;
                output[i] = static_cast<int16_t>(std::lrint(sample));
            }
            output += frames * kOutputChannelCount;
            frameCount -= frames;
        }
    }

    uint32_t cMixer::GetPlayingCount() const
    {
        uint32_t count = 0;
        for (const sVoice& voice : m_voices)
        {
            count += voice.sound != nullptr ? 1u : 0u;
        }
        return count;
    }
}
