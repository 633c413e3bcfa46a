/*
 * Turns a WAV file into 16-bit samples in memory at the rate the mixer puts out. LoadSoundFile has
 * ReadWaveLayout check the bytes, copies the samples out and hands them to ConvertToOutputRate,
 * which replaces the array when the rates differ. The array belongs to the sSoundData, and the
 * sSound inside it merely points there, so the two are always changed together.
 */
#include "SoundFile.h"
#include "WaveFile.h"

#include <Logging/Logging.h>
#include <Platform/FileContents.h>

#include <cmath>
#include <new>
#include <string>

namespace tevrak::Audio
{
    // Clears the pointer and the view along with the memory, so calling it twice, or on a sound
    // never loaded, does no harm.
    void sSoundData::Release()
    {
        delete[] samples;
        samples = nullptr;
        sound = {};
    }

    cResult LoadSoundFile(const char* const path, sSoundData& sound)
    {
        sound.Release();
        Platform::sFileContents contents;
        std::string message;
        if (Platform::ReadFileContents(path, contents, &message, kMaxWaveFileSize).IsFailure())
        {
            Logging::WriteError("The sound file %s couldn't be loaded: %s", path, message.c_str());
            return Results::InvalidFile;
        }
        sWaveLayout layout;
        cResult result = ReadWaveLayout(path, contents.data, contents.size, layout);
        if (result.IsSuccess())
        {
            // Two bytes for each of these samples make up exactly the "data" chunk that
            // ReadWaveLayout measured, so the loop below stays within the file's bytes.
            const size_t count = size_t{layout.frameCount} * layout.channelCount;
            sound.samples = new (std::nothrow) int16_t[count];
            if (sound.samples == nullptr)
            {
                Logging::WriteError("There isn't enough memory for the sound file %s", path);
                result = Results::OutOfMemory;
            }
            else
            {
                const auto* const bytes = static_cast<const unsigned char*>(contents.data) + layout.dataOffset;
                for (size_t i = 0; i < count; ++i)
                {
                    // Puts the low byte first whatever the machine's own order. Bytes FF FF give
                    // 65535, which becomes -1 as an int16_t.
                    sound.samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
                }
                sound.sound = {sound.samples, layout.frameCount, layout.channelCount, layout.sampleRate};
            }
        }
        // The file's bytes are let go before the conversion, which needs room for a second array
        // of samples.
        contents.Release();
        if (result.IsSuccess())
        {
            result = ConvertToOutputRate(path, sound);
        }
        if (result.IsFailure())
        {
            sound.Release();
        }
        return result;
    }

    cResult ConvertToOutputRate(const char* const path, sSoundData& sound)
    {
        // A reference into the sound being changed, so its fields are read before the new array is
        // put in place at the end.
        const sSound& from = sound.sound;
        if (from.sampleRate == kOutputRate || from.frameCount == 0)
        {
            return Results::Success;
        }
        // The mixer's own steps in 32.32 fixed point, so that each output frame falls where it would in mixing.
        constexpr uint64_t kFixedOne = uint64_t{1} << 32;
        // How far to move in the source for each output frame: 44100 / 48000 is 0.91875 of a
        // frame, stored as 3946001203 after rounding down. The rate must not be 0, since the next
        // division is by this step.
        const uint64_t step = (uint64_t{from.sampleRate} << 32) / kOutputRate;
        const uint64_t end = uint64_t{from.frameCount} << 32;
        // Rounded up, so that each position before the end gets a frame. With 441 frames at 44100
        // the truncated step falls just short of the end after 480 steps, which makes 481 frames,
        // the last almost silent.
        const auto frameCount = static_cast<uint32_t>((end + step - 1) / step);
        const uint16_t channels = from.channelCount;
        auto* const converted = new (std::nothrow) int16_t[size_t{frameCount} * channels];
        if (converted == nullptr)
        {
            Logging::WriteError("There isn't enough memory for the sound file %s", path);
            return Results::OutOfMemory;
        }
        uint64_t position = 0;
        for (uint32_t frame = 0; frame < frameCount; ++frame, position += step)
        {
            const auto index = static_cast<uint32_t>(position >> 32);
            const float fraction = static_cast<float>(position & (kFixedOne - 1)) * (1.0f / 4294967296.0f);
            const int16_t* const here = from.samples + size_t{index} * channels;
            // The last source frame has none after it; reading on would leave the array, so
            // silence stands in for the next one.
            const bool hasNext = index + 1 < from.frameCount;
            for (uint32_t channel = 0; channel < channels; ++channel)
            {
                const float sample = here[channel];
                const float next = hasNext ? here[channels + channel] : 0.0f;
                converted[size_t{frame} * channels + channel] =
                    static_cast<int16_t>(std::lrint(sample + (next - sample) * fraction));
            }
        }
        delete[] sound.samples;
        sound.samples = converted;
        sound.sound = {converted, frameCount, channels, kOutputRate};
        return Results::Success;
    }
}
