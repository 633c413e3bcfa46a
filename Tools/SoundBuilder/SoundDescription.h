#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tevrak::SoundBuilder
{
    inline constexpr uint32_t kSampleRate = 48000;

    enum class eWaveform : uint8_t
    {
        Sine,
        Square,
        Triangle,
        Saw,
        Noise,
    };

    // One sound effect as a designer describes it: an oscillator (or noise) whose pitch may slide, mixed with
    // noise, through a low-pass filter, shaped by a straight-line envelope.
    struct sSoundDescription
    {
        eWaveform waveform = eWaveform::Sine;
        double frequency = 440.0;  // Hz at the start
        double slide = 0.0;        // Hz per second, up or down; the pitch stays within 20 Hz to 20 kHz
        double noise = 0.0;        // 0 to 1: how much white noise is mixed in
        double lowpass = 24000.0;  // the filter's cut-off in Hz; 24000 leaves the sound as it is
        double attack = 0.0;       // seconds from silence to full
        double hold = 0.1;         // seconds at full
        double release = 0.05;     // seconds from full to silence
        double volume = 0.8;       // 0 to 1
        uint32_t seed = 1;         // the noise's; a sound is the same wherever it is built
    };

    // Reads the Lua source at path: it returns a table of the fields above, "waveform" a name of eWaveform in
    // lower case. False with the fault in error.
    bool ReadSoundSource(const char* path, sSoundDescription& description, std::string& error);

    // The sound's samples at kSampleRate, mono, computed with nothing but IEEE arithmetic, so every machine and
    // compiler makes the same ones.
    std::vector<int16_t> Synthesize(const sSoundDescription& description);

    // The bytes of a 16-bit PCM mono WAV file of the samples.
    std::vector<unsigned char> MakeWaveFile(const std::vector<int16_t>& samples);
}
