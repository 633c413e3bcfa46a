/*
 * Computes a sound's samples from its description and packs samples into the bytes of a WAV file.
 * Synthesize sends each sample through oscillator, noise mix, low-pass, envelope and volume in
 * turn. The phase, the filter's value and the two noise states carry over between samples, so
 * these must be made in order from the first.
 */
#include "SoundDescription.h"

#include <Audio/WaveFile.h>
#include <Tools/LittleEndian.h>

#include <algorithm>

namespace tevrak::SoundBuilder
{
    namespace
    {
        constexpr double kPi = 3.14159265358979323846;
        constexpr double kLowestPitch = 20.0;
        constexpr double kHighestPitch = 20000.0;

        // sin(2 pi phase) for phase in [0, 1), from its series around the middle of the turn: the C library's
        // sin differs in its last bits from one platform to the next.
        double Sine(const double phase)
        {
            // Moves the phase to x in [-pi, pi), where the short series is still accurate.
            const double x = 2.0 * kPi * (phase - 0.5);
            const double x2 = x * x;
            double series = 1.0;
            for (int n = 17; n >= 3; n -= 2)
            {
                // Nests the series for sin(x) / x from the innermost term outwards, so the last
                // term kept is x^17 / 17!.
                series = 1.0 - series * x2 / (static_cast<double>(n) * (n - 1));
            }
            // Half a turn's shift flips the sign: phase 0.25 gives x = -pi/2, whose sine is -1, so
            // the result is 1.
            return -x * series;
        }

        // xorshift32: white noise from -1 to 1.
        double NextNoise(uint32_t& state)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // A nonzero state stays nonzero, and the largest, 4294967295, divides to exactly 2 and
            // gives 1.
            return static_cast<double>(state) / 2147483647.5 - 1.0;
        }

        double Oscillator(const eWaveform waveform, const double phase, uint32_t& noiseState)
        {
            switch (waveform)
            {
            case eWaveform::Sine:
                return Sine(phase);
            case eWaveform::Square:
                return phase < 0.5 ? 1.0 : -1.0;
            case eWaveform::Triangle:
                // Rises from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then falls back.
                return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
            case eWaveform::Saw:
                return 2.0 * phase - 1.0;
            case eWaveform::Noise:
                return NextNoise(noiseState);
            }
            return 0.0;
        }

        int16_t ToSample(const double value)
        {
            // Rounds halves away from zero, alike for both signs: -0.5 scales to -16383.5 and
            // becomes -16384.
            const double scaled = std::clamp(value, -1.0, 1.0) * 32767.0;
            return static_cast<int16_t>(scaled >= 0.0 ? static_cast<int32_t>(scaled + 0.5)
                                                      : -static_cast<int32_t>(-scaled + 0.5));
        }
    }

    std::vector<int16_t> Synthesize(const sSoundDescription& description)
    {
        const double length = description.attack + description.hold + description.release;
        // The default description lasts 0.15 s, which is 7200 samples; a length of zero still
        // yields one.
        const auto count = static_cast<size_t>(length * kSampleRate + 0.5);
        std::vector<int16_t> samples(std::max<size_t>(count, 1));
        // A one-pole low-pass, its coefficient from the cut-off without exp().
        const double w = 2.0 * kPi * description.lowpass / kSampleRate;
        // A factor of 1 passes the input through unchanged; a 1000 Hz cut-off gives w = 0.131 and
        // a factor of about 0.116.
        const double smoothing = description.lowpass >= kSampleRate / 2.0 ? 1.0 : w / (1.0 + w);
        // The shifts would keep a zero state at zero for good, so seed 0 counts as 1.
        uint32_t oscillatorNoise = description.seed == 0 ? 1u : description.seed;
        uint32_t mixedNoise = oscillatorNoise ^ 0x9E3779B9u;
        double phase = 0.0;
        double filtered = 0.0;
        for (size_t i = 0; i < samples.size(); ++i)
        {
            const double t = static_cast<double>(i) / kSampleRate;
            const double pitch = std::clamp(description.frequency + description.slide * t, kLowestPitch, kHighestPitch);
            const double tone = Oscillator(description.waveform, phase, oscillatorNoise);
            const double mixed = tone * (1.0 - description.noise) + NextNoise(mixedNoise) * description.noise;
            filtered += (mixed - filtered) * smoothing;

            double envelope = 1.0;
            if (t < description.attack)
            {
                // With no attack this branch is never entered, so it can't divide by zero.
                envelope = t / description.attack;
            }
            else if (t >= description.attack + description.hold)
            {
                envelope = description.release > 0.0 ? 1.0 - (t - description.attack - description.hold) / description.release : 0.0;
            }
            samples[i] = ToSample(filtered * std::max(envelope, 0.0) * description.volume);

            // Adding up steps, not multiplying by t, keeps the wave continuous while the pitch
            // slides. A step is at most 20000 / 48000, so one subtraction brings the phase back
            // below 1.
            phase += pitch / kSampleRate;
            if (phase >= 1.0)
            {
                phase -= 1.0;
            }
        }
        return samples;
    }

    std::vector<unsigned char> MakeWaveFile(const std::vector<int16_t>& samples)
    {
        unsigned char header[Audio::kWaveHeaderSize];
        Audio::WriteWaveHeader(header, 1, kSampleRate, static_cast<uint32_t>(samples.size()));
        std::vector<unsigned char> bytes(header, header + sizeof(header));
        for (const int16_t sample : samples)
        {
            // The cast keeps the two's complement bits: -2 becomes 0xFFFE and is stored as FE FF.
            Tools::AppendU16(bytes, static_cast<uint16_t>(sample));
        }
        return bytes;
    }
}
