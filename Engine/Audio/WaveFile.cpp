/*
 * Checks a WAV file held in memory and finds where its samples lie, without copying them.
 * ReadWaveLayout walks the chunks from the RIFF header on, passes "fmt " to ReadFormat and stops
 * at the first "data" chunk. Each fault is logged where it is found and returned as
 * Results::InvalidFile. The result is gathered in a local layout and handed over only when all
 * checks have passed, so a failure leaves the caller's layout untouched.
 */
#include "WaveFile.h"

#include <Logging/Logging.h>

#include <cstring>

namespace tevrak::Audio
{
    namespace
    {
        constexpr uint64_t kChunkHeaderSize = 8;
        constexpr uint16_t kFormatPcm = 1;
        constexpr uint16_t kFormatExtensible = 0xFFFE;
        constexpr uint32_t kPlainFormatSize = 16;
        // The subformat's 16 bytes start at offset 24 of the body, so a chunk needs 40 bytes
        // before they may be compared.
        constexpr uint32_t kExtensibleFormatSize = 40;
        // The extensible format's subformat GUID for PCM, as its bytes are stored.
        constexpr unsigned char kPcmSubformat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                     0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

        // Takes the low byte first, as WAV files store numbers: 44 AC gives 0xAC44, which is
        // 44100. The bytes need no alignment, but the caller must know that both are there.
        uint16_t ReadU16(const unsigned char* const bytes)
        {
            return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
        }

        uint32_t ReadU32(const unsigned char* const bytes)
        {
            // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more
            // would be shifted into the sign bit.
            return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                   (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
        }

        // Returns the failure as well as logging it, so that a check can reject the file in one
        // statement.
        cResult RejectWave(const char* const path, const char* const why)
        {
            Logging::WriteError("The sound file %s is not valid: %s", path, why);
            return Results::InvalidFile;
        }

        bool IsPlayableRate(const uint32_t rate)
        {
            for (const uint32_t playable : kWaveSampleRates)
            {
                if (rate == playable)
                {
                    return true;
                }
            }
            return false;
        }

        // Checks a "fmt " chunk's body of the given size and keeps its channels and rate.
        cResult ReadFormat(const char* const path, const unsigned char* const body, const uint32_t size,
                           sWaveLayout& layout)
        {
            // The fields read below end at byte 16, so this one check covers them all.
            if (size < kPlainFormatSize)
            {
                return RejectWave(path, "its \"fmt \" chunk is too small to describe the samples");
            }
            const uint16_t format = ReadU16(body);
            const uint16_t channelCount = ReadU16(body + 2);
            const uint32_t sampleRate = ReadU32(body + 4);
            const uint32_t byteRate = ReadU32(body + 8);
            const uint16_t blockAlign = ReadU16(body + 12);
            const uint16_t bitsPerSample = ReadU16(body + 14);
            if (format == kFormatExtensible)
            {
                // The size is tested first, and || then skips the comparison when the chunk is too
                // short to hold the subformat.
                if (size < kExtensibleFormatSize || std::memcmp(body + 24, kPcmSubformat, sizeof(kPcmSubformat)) != 0)
                {
                    return RejectWave(path, "its samples are not PCM");
                }
            }
            else if (format != kFormatPcm)
            {
                return RejectWave(path, "its samples are not PCM");
            }
            if (bitsPerSample != 16)
            {
                Logging::WriteError("The sound file %s is not valid: it has %u bits a sample, but only 16 are played",
                                    path, bitsPerSample);
                return Results::InvalidFile;
            }
            if (channelCount == 0 || channelCount > kMaxWaveChannelCount)
            {
                Logging::WriteError("The sound file %s is not valid: it has %u channels, but only 1 or 2 are played",
                                    path, channelCount);
                return Results::InvalidFile;
            }
            if (!IsPlayableRate(sampleRate))
            {
                Logging::WriteError("The sound file %s is not valid: its rate of %u samples a second is neither "
                                    "44100 nor 48000",
                                    path, sampleRate);
                return Results::InvalidFile;
            }
            // Both values follow from the fields already checked: stereo at 48000 must give 4
            // bytes a frame and 192000 a second. A mismatch means the header contradicts itself.
            // With at most 2 channels and a known rate, the product can't overflow.
            if (blockAlign != channelCount * 2u || byteRate != sampleRate * blockAlign)
            {
                return RejectWave(path, "its \"fmt \" chunk's sizes of a frame and a second don't match its samples");
            }
            layout.channelCount = channelCount;
            layout.sampleRate = sampleRate;
            return Results::Success;
        }
    }

    cResult ReadWaveLayout(const char* const path, const void* const bytes, const uint64_t size, sWaveLayout& layout)
    {
        const auto* const data = static_cast<const unsigned char*>(bytes);
        constexpr uint64_t kHeaderSize = 12;
        // The size comes first, so that the comparisons never read past a file shorter than 12
        // bytes.
        if (size < kHeaderSize || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        {
            return RejectWave(path, "it doesn't start as a RIFF \"WAVE\" file does");
        }
        // The RIFF chunk may claim fewer bytes than the file has (some programs append tags), never more.
        const uint64_t riffEnd = uint64_t{ReadU32(data + 4)} + kChunkHeaderSize;
        // The RIFF size leaves out its own 8-byte header: a 48-byte file says 40. Less than 4
        // would not even cover the word "WAVE". The sum is made in 64 bits, so a huge size can't
        // wrap round and pass.
        if (riffEnd > size || riffEnd < kHeaderSize)
        {
            return RejectWave(path, "its RIFF header says it has more bytes than the file holds");
        }

        sWaveLayout found;
        bool hasFormat = false;
        uint64_t offset = kHeaderSize;
        // Goes on while a whole chunk header fits, so up to 7 stray bytes at the end are ignored.
        // Each turn moves at least 8 bytes on, so the loop ends.
        while (offset + kChunkHeaderSize <= riffEnd)
        {
            const unsigned char* const chunk = data + offset;
            const uint32_t chunkSize = ReadU32(chunk + 4);
            const uint64_t bodyOffset = offset + kChunkHeaderSize;
            // Compares with the bytes left instead of adding to the offset; the loop's condition
            // ensures that bodyOffset is not beyond riffEnd, so the subtraction can't go below
            // zero.
            if (chunkSize > riffEnd - bodyOffset)
            {
                return RejectWave(path, "a chunk says it has more bytes than the file holds");
            }
            if (std::memcmp(chunk, "fmt ", 4) == 0)
            {
                if (hasFormat)
                {
                    return RejectWave(path, "it has two \"fmt \" chunks");
                }
                const cResult result = ReadFormat(path, data + bodyOffset, chunkSize, found);
                if (result.IsFailure())
                {
                    return result;
                }
                hasFormat = true;
            }
            else if (std::memcmp(chunk, "data", 4) == 0)
            {
                // The frame size below depends on the channel count from "fmt "; without it
                // frameSize would be 0, and the remainder a division by zero.
                if (!hasFormat)
                {
                    return RejectWave(path, "its \"data\" chunk comes before its \"fmt \" chunk");
                }
                const uint32_t frameSize = found.channelCount * 2u;
                // Only whole frames are accepted: in stereo, 10 bytes are two frames and a half,
                // so the file is rejected. Callers can count on at least one frame.
                if (chunkSize == 0 || chunkSize % frameSize != 0)
                {
                    return RejectWave(path, "its \"data\" chunk holds no samples or a part of one");
                }
                found.frameCount = chunkSize / frameSize;
                found.dataOffset = bodyOffset;
                layout = found;
                // Whatever follows the samples inside the RIFF chunk is never looked at.
                return Results::Success;
            }
            // Chunks are padded to an even size.
            offset = bodyOffset + chunkSize + (chunkSize & 1u);
        }
        // Reached when the chunks run out before any "data" chunk; hasFormat tells which of the
        // two was the first one missing.
        return RejectWave(path, hasFormat ? "it has no \"data\" chunk" : "it has no \"fmt \" chunk");
    }
}
