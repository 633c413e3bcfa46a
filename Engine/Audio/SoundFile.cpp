#include "SoundFile.h"
#include "WaveFile.h"

#include <Logging/Logging.h>
#include <Platform/FileContents.h>

#include <new>
#include <string>

namespace tevrak::Audio
{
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
                    sound.samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
                }
                sound.sound = {sound.samples, layout.frameCount, layout.channelCount, layout.sampleRate};
            }
        }
        contents.Release();
        return result;
    }
}
