// The cost of mixing one second of output with every voice busy, as a device's callback would ask for it.

#include <Audio/SoundFile.h>
#include <Audio/cMixer.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
    // Every voice plays a sound of the given rate and channels, four seconds long, for one second of output in
    // the 10 ms pieces a device's callback asks for.
    void MixOneSecond(benchmark::State& state, const uint32_t rate, const uint16_t channels)
    {
        using namespace tevrak::Audio;
        sSoundData data;
        data.samples = new int16_t[size_t{channels} * rate * 4];
        for (size_t i = 0; i < size_t{channels} * rate * 4; ++i)
        {
            data.samples[i] = static_cast<int16_t>((i * 7919) % 20000 - 10000);
        }
        data.sound = {data.samples, rate * 4, channels, rate};
        // As loading a file does.
        if (ConvertToOutputRate("benchmark", data).IsFailure())
        {
            state.SkipWithError("no memory for the converted sound");
            return;
        }
        cMixer mixer;
        mixer.SetSounds(&data.sound, 1);
        constexpr uint32_t kCallbackFrames = 480;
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
        data.Release();
    }

    // The game's own sounds: mono at the output's rate.
    void MixOneSecondOfEveryVoice(benchmark::State& state)
    {
        MixOneSecond(state, tevrak::Audio::kOutputRate, 1);
    }
    BENCHMARK(MixOneSecondOfEveryVoice)->Unit(benchmark::kMicrosecond);

    // Stereo at 44.1 kHz, as a player's own file may be, converted to the output's rate when loaded.
    void MixOneSecondOfEveryVoiceResampled(benchmark::State& state)
    {
        MixOneSecond(state, 44100, 2);
    }
    BENCHMARK(MixOneSecondOfEveryVoiceResampled)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
