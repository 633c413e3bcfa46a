#pragma once

#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Audio
{
    // What the mixer plays: 16-bit PCM, one or two channels, at 44.1 or 48 kHz.
    inline constexpr uint32_t kWaveSampleRates[] = {44100, 48000};
    inline constexpr uint16_t kMaxWaveChannelCount = 2;
    // A minute of stereo at 48 kHz, with room for the headers and chunks a sound editor adds.
    inline constexpr uint64_t kMaxWaveFileSize = 12u * 1024 * 1024;

    // Where the samples of a checked WAV file are in its bytes.
    struct sWaveLayout
    {
        uint16_t channelCount = 0;
        uint32_t sampleRate = 0;
        uint32_t frameCount = 0;   // one sample for each channel
        uint64_t dataOffset = 0;   // of the first sample, little-endian and interleaved
    };

    inline constexpr uint32_t kWaveHeaderSize = 44;

    // The header of a plain 16-bit PCM WAV file with frameCount frames of samples after it: what the sound
    // builder and the duel's sound track write.
    inline void WriteWaveHeader(unsigned char (&header)[kWaveHeaderSize], const uint16_t channelCount,
                                const uint32_t sampleRate, const uint32_t frameCount)
    {
        const uint32_t frameSize = channelCount * 2u;
        const uint32_t dataSize = frameCount * frameSize;
        const uint32_t fields[][2] = {{'R' | 'I' << 8 | 'F' << 16 | 'F' << 24, 4},
                                      {kWaveHeaderSize - 8 + dataSize, 4},
                                      {'W' | 'A' << 8 | 'V' << 16 | 'E' << 24, 4},
                                      {'f' | 'm' << 8 | 't' << 16 | ' ' << 24, 4},
                                      {16, 4},
                                      {1, 2},  // PCM
                                      {channelCount, 2},
                                      {sampleRate, 4},
                                      {sampleRate * frameSize, 4},
                                      {frameSize, 2},
                                      {16, 2},
                                      {'d' | 'a' << 8 | 't' << 16 | 'a' << 24, 4},
                                      {dataSize, 4}};
        uint32_t at = 0;
        for (const auto& [value, size] : fields)
        {
            for (uint32_t i = 0; i < size; ++i)
            {
                header[at++] = static_cast<unsigned char>(value >> (8 * i));
            }
        }
    }

    // Checks the bytes of the WAV file at path: a RIFF "WAVE" file whose "fmt " chunk (plain PCM, or the
    // extensible format with a PCM subformat) comes before its "data" chunk, 16 bits a sample. Every chunk's size
    // is checked against the bytes there are before it is used; chunks of other kinds are skipped. Rejects, with
    // a logged error naming the file and the fault, anything the mixer cannot play.
    cResult ReadWaveLayout(const char* path, const void* bytes, uint64_t size, sWaveLayout& layout);
}
