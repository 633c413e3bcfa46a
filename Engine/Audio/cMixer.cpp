#include "cMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tevrak::Audio
{
    namespace
    {
        constexpr uint64_t kFixedOne = uint64_t{1} << 32;
        constexpr float kFractionScale = 1.0f / 4294967296.0f;
        constexpr float kSampleScale = 1.0f / 32768.0f;
        // Added to and taken from a float below 2^22 in size, it leaves the nearest whole number, ties to even:
        // what lrint gives in the default rounding mode, without a library call, so the loop vectorises.
        constexpr float kRoundingBias = 12582912.0f;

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
        m_masterGain.store(Clamp(gain, 0.0f, 1.0f), std::memory_order_relaxed);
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

    namespace
    {
        // Adds the voice's frames to the block until the block is full or the sound has ended; false when it has.
        // Between a frame and the next the sample is linear; after the last frame it fades to silence.
        template <uint32_t kChannels>
        bool AddFrames(const sSound& sound, uint64_t& position, const uint64_t step, const float leftGain,
                       const float rightGain, float* __restrict const leftBlock, float* __restrict const rightBlock,
                       const uint32_t frameCount)
        {
            const int16_t* const samples = sound.samples;
            // Scaling by a power of two is exact, so folding it into the gains changes no sample.
            const float left = leftGain * kSampleScale;
            const float right = rightGain * kSampleScale;
            const uint64_t end = uint64_t{sound.frameCount} << 32;
            if (step == kFixedOne && (position & (kFixedOne - 1)) == 0)
            {
                // At the output's rate every position is a whole frame, where the line between frames is the
                // frame itself: the same samples, read straight through.
                const auto first = static_cast<uint32_t>(position >> 32);
                const uint32_t count = std::min(frameCount, sound.frameCount - first);
                const int16_t* const frames = samples + size_t{first} * kChannels;
                if constexpr (kChannels == 2)
                {
                    // A stereo frame read as one 32-bit word and split by shifts, which vectorise far better
                    // than reading every other sample. The left sample is the word's low half on a little-endian
                    // machine, as every target of this engine is.
                    for (uint32_t i = 0; i < count; ++i)
                    {
                        int32_t frame = 0;
                        std::memcpy(&frame, frames + size_t{i} * 2, sizeof(frame));
                        const int32_t leftSample = static_cast<int32_t>(static_cast<uint32_t>(frame) << 16) >> 16;
                        const int32_t rightSample = frame >> 16;
                        leftBlock[i] += static_cast<float>(leftSample) * left;
                        rightBlock[i] += static_cast<float>(rightSample) * right;
                    }
                }
                else
                {
                    for (uint32_t i = 0; i < count; ++i)
                    {
                        const float sample = frames[i];
                        leftBlock[i] += sample * left;
                        rightBlock[i] += sample * right;
                    }
                }
                position += uint64_t{count} << 32;
                return position < end;
            }
            const uint64_t lastFrame = uint64_t{sound.frameCount - 1} << 32;
            uint32_t i = 0;
            for (; i < frameCount && position < lastFrame; ++i)
            {
                const int16_t* const frame = samples + (position >> 32) * kChannels;
                const float fraction = static_cast<float>(position & (kFixedOne - 1)) * kFractionScale;
                float l = frame[0];
                float r = frame[kChannels - 1];
                l += (static_cast<float>(frame[kChannels]) - l) * fraction;
                r += (static_cast<float>(frame[2 * kChannels - 1]) - r) * fraction;
                leftBlock[i] += l * left;
                rightBlock[i] += r * right;
                position += step;
            }
            for (; i < frameCount; ++i)
            {
                if (position >= end)
                {
                    return false;
                }
                const int16_t* const frame = samples + (position >> 32) * kChannels;
                const float fraction = static_cast<float>(position & (kFixedOne - 1)) * kFractionScale;
                float l = frame[0];
                float r = frame[kChannels - 1];
                l += (0.0f - l) * fraction;
                r += (0.0f - r) * fraction;
                leftBlock[i] += l * left;
                rightBlock[i] += r * right;
                position += step;
            }
            return position < end;
        }
    }

    void cMixer::MixVoice(sVoice& voice, const uint32_t frameCount)
    {
        const bool isPlaying =
            voice.sound->channelCount == 1
                ? AddFrames<1>(*voice.sound, voice.position, voice.step, voice.leftGain, voice.rightGain, m_left,
                               m_right, frameCount)
                : AddFrames<2>(*voice.sound, voice.position, voice.step, voice.leftGain, voice.rightGain, m_left,
                               m_right, frameCount);
        if (!isPlaying)
        {
            voice.sound = nullptr;
        }
    }

    void cMixer::Mix(int16_t* output, uint32_t frameCount)
    {
        while (frameCount > 0)
        {
            const uint32_t frames = std::min(frameCount, kBlockFrames);
            std::fill(m_left, m_left + frames, 0.0f);
            std::fill(m_right, m_right + frames, 0.0f);
            for (sVoice& voice : m_voices)
            {
                if (voice.sound != nullptr)
                {
                    MixVoice(voice, frames);
                }
            }
            const float gain = m_masterGain.load(std::memory_order_relaxed);
            for (uint32_t i = 0; i < frames; ++i)
            {
                const float left = Clamp(m_left[i] * gain, -1.0f, 1.0f) * 32767.0f;
                const float right = Clamp(m_right[i] * gain, -1.0f, 1.0f) * 32767.0f;
                output[2 * i] = static_cast<int16_t>((left + kRoundingBias) - kRoundingBias);
                output[2 * i + 1] = static_cast<int16_t>((right + kRoundingBias) - kRoundingBias);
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
