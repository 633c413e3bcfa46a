// The cost of mixing one second of output with every voice busy, as a device's callback would ask for it.

#include <Audio/cMixer.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
    void MixOneSecondOfEveryVoice(benchmark::State& state)
    {
        using namespace tevrak::Audio;
        // A stereo sound at 44.1 kHz, so every voice also resamples.
        std::vector<int16_t> samples(2 * 44100 * 4);
        for (size_t i = 0; i < samples.size(); ++i)
        {
            samples[i] = static_cast<int16_t>((i * 7919) % 20000 - 10000);
        }
        const sSound sound = {samples.data(), 44100 * 4, 2, 44100};
        cMixer mixer;
        mixer.SetSounds(&sound, 1);
        constexpr uint32_t kCallbackFrames = 480;  // 10 ms
        std::vector<int16_t> output(kCallbackFrames * kOutputChannelCount);
        for (auto _ : state)
        {
            for (uint32_t i = 0; i < kVoiceCount; ++i)
            {
                mixer.Play({0, 0.5f, i % 2 == 0 ? -0.5f : 0.5f});
            }
            for (uint32_t frame = 0; frame < kOutputRate; frame += kCallbackFrames)
            {
                mixer.Mix(output.data(), kCallbackFrames);
            }
            benchmark::DoNotOptimize(output.data());
        }
    }
    BENCHMARK(MixOneSecondOfEveryVoice)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
