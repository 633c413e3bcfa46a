#pragma once

#include <atomic>
#include <cstdint>

namespace tevrak::Audio
{
    // The mixer's output: interleaved stereo, 16 bits a sample.
    inline constexpr uint32_t kOutputRate = 48000;
    inline constexpr uint32_t kOutputChannelCount = 2;
    inline constexpr uint32_t kVoiceCount = 16;

    // A sound's samples, owned by whoever loaded them and kept while a mixer may play them.
    struct sSound
    {
        const int16_t* samples = nullptr;  // interleaved when there are two channels
        uint32_t frameCount = 0;
        uint16_t channelCount = 0;         // 1 or 2
        uint32_t sampleRate = 0;
    };

    struct sPlayRequest
    {
        uint16_t sound = 0;  // the index in the mixer's table of sounds
        float gain = 1.0f;   // 0 is silent, 1 the sound as it was made
        float pan = 0.0f;    // -1 all left, 0 centred, 1 all right
    };

    // Plays up to kVoiceCount sounds at once, each with its gain and pan, resampled to the output rate. Mixing
    // is in floating point; the sum is clipped to what 16 bits hold. Mix allocates nothing, takes no lock and
    // never waits, so a device's callback may call it; every call of one mixer comes from one thread, but for
    // SetMasterGain, which any thread may call while it mixes.
    class cMixer
    {
    public:
        // The sounds that requests name by index; a request for an index past them, or for a sound without
        // samples, plays nothing.
        void SetSounds(const sSound* sounds, uint32_t count);
        // The gain of everything played, 0 to 1.
        void SetMasterGain(float gain);

        // Starts a voice. When every voice is busy, the one that has played longest gives way.
        void Play(const sPlayRequest& request);
        // Writes frameCount frames of the voices' sum to output and moves every voice on.
        void Mix(int16_t* output, uint32_t frameCount);

        uint32_t GetPlayingCount() const;

    private:
        static constexpr uint32_t kBlockFrames = 256;

        struct sVoice
        {
            const sSound* sound = nullptr;  // null while the voice is free
            uint64_t position = 0;          // in the sound's frames, 32.32 fixed point
            uint64_t step = 0;              // per output frame, 32.32 fixed point
            float leftGain = 0.0f;
            float rightGain = 0.0f;
            uint64_t startOrder = 0;
        };

        void MixVoice(sVoice& voice, uint32_t frameCount);

        const sSound* m_sounds = nullptr;
        uint32_t m_soundCount = 0;
        std::atomic<float> m_masterGain{1.0f};  // lock-free, so the mixing thread never waits for a change
        static_assert(std::atomic<float>::is_always_lock_free);
        uint64_t m_startCount = 0;
        sVoice m_voices[kVoiceCount];
        // The block being mixed, one channel apart from the other so that each voice's loop runs straight.
        float m_left[kBlockFrames] = {};
        float m_right[kBlockFrames] = {};
    };
}
