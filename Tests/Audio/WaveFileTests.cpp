/*
 * Builds small WAVE files in memory and hands them to Audio::ReadWaveLayout, checking either the
 * layout it fills in or the one reason it logs. The helpers write correct sizes by themselves, so
 * a test makes a fault by choosing odd arguments or by overwriting a field of a finished file at
 * its byte offset. Those offsets rest on the chunk order that GoodWave uses. The failing cases
 * also read the log, which has to be removed after each one so that the next finds only its own
 * lines.
 */
#include <Audio/WaveFile.h>
#include <Support/LogTest.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace tevrak;

namespace
{
    // Writes the low byte first and drops whatever lies above 16 bits: 48000, which is 0xBB80,
    // becomes 0x80, 0xBB. It overwrites in place without growing the vector, so at + 1 must
    // already be inside it.
    void PutU16(std::vector<unsigned char>& bytes, const size_t at, const uint32_t value)
    {
        bytes[at] = static_cast<unsigned char>(value);
        bytes[at + 1] = static_cast<unsigned char>(value >> 8);
    }

    void PutU32(std::vector<unsigned char>& bytes, const size_t at, const uint32_t value)
    {
        PutU16(bytes, at, value & 0xFFFFu);
        PutU16(bytes, at + 2, value >> 16);
    }

    // The id needs at least four characters, which is why "fmt " carries its space. The size field
    // counts the body without its padding: a body of 5 bytes is stored with size 5 but takes 8 + 5
    // + 1 = 14 bytes, so that the next chunk starts at an even offset.
    void AppendChunk(std::vector<unsigned char>& bytes, const char* id, const std::vector<unsigned char>& body)
    {
        // An index rather than a pointer, because the resize may move the bytes.
        const size_t at = bytes.size();
        bytes.resize(at + 8);
        std::memcpy(bytes.data() + at, id, 4);
        PutU32(bytes, at + 4, static_cast<uint32_t>(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        if (body.size() % 2 != 0)
        {
            bytes.push_back(0);
        }
    }

    // The frame and second sizes are derived from the other arguments, so they agree even for
    // formats that are refused, and such a case fails for its own reason. Stereo at 48000 and 16
    // bits gives 2 * 16 / 8 = 4 bytes a frame and 192000 a second.
    std::vector<unsigned char> FormatBody(const uint16_t format, const uint16_t channels, const uint32_t rate,
                                          const uint16_t bits)
    {
        std::vector<unsigned char> body(16);
        const uint32_t blockAlign = channels * bits / 8u;
        PutU16(body, 0, format);
        PutU16(body, 2, channels);
        PutU32(body, 4, rate);
        PutU32(body, 8, rate * blockAlign);
        PutU16(body, 12, blockAlign);
        PutU16(body, 14, bits);
        return body;
    }

    // A whole file: the RIFF header, then the chunks given, with the RIFF size filled in.
    std::vector<unsigned char> Wave(const std::vector<std::pair<const char*, std::vector<unsigned char>>>& chunks)
    {
        std::vector<unsigned char> bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
        for (const auto& [id, body] : chunks)
        {
            AppendChunk(bytes, id, body);
        }
        // Filled in last, when the length is known. The size leaves out the "RIFF" tag and itself,
        // 8 bytes: GoodWave's 56 bytes give 48, and a file without chunks gives 4.
        PutU32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
        return bytes;
    }

    // Twelve bytes are six 16-bit samples: three frames in stereo, six in mono.
    const std::vector<unsigned char> kSixSamples(12, 0x11);

    // The tests patch this file by offset: the "fmt " header is at 12, its body at 20, the "data"
    // header at 36 and the samples from 44 to 56. Another chunk before these, or a longer format,
    // would shift the fields they overwrite.
    std::vector<unsigned char> GoodWave()
    {
        return Wave({{"fmt ", FormatBody(1, 2, 48000, 16)}, {"data", kSixSamples}});
    }

    class WaveFileTest : public test::cLogTest
    {
    protected:
        // The path is what the expected log texts quote; the contents come from the bytes given.
        cResult Read(const std::vector<unsigned char>& bytes, Audio::sWaveLayout& layout)
        {
            return Audio::ReadWaveLayout("data/Sounds/hit.wav", bytes.data(), bytes.size(), layout);
        }
    };
}

TEST_F(WaveFileTest, PlainAndExtensiblePcmAreReadAndOtherChunksSkipped)
{
    Audio::sWaveLayout layout;
    ASSERT_EQ(Read(GoodWave(), layout), Results::Success);
    EXPECT_EQ(layout.channelCount, 2u);
    EXPECT_EQ(layout.sampleRate, 48000u);
    EXPECT_EQ(layout.frameCount, 3u);
    EXPECT_EQ(layout.dataOffset, 12u + 8 + 16 + 8);

    // A list of tags of an odd size, padded, before the samples; a mono file at 44.1 kHz in the extensible form.
    std::vector<unsigned char> extensible = FormatBody(0xFFFE, 1, 44100, 16);
    const unsigned char tail[24] = {22, 0, 16, 0, 4, 0, 0, 0, 0x01, 0x00, 0x00, 0x00,
                                    0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    // The tail makes the body 40 bytes long. Without it the same format number is refused as not
    // PCM, as a case of the next test shows.
    extensible.insert(extensible.end(), tail, tail + sizeof(tail));
    ASSERT_EQ(Read(Wave({{"LIST", std::vector<unsigned char>(5, 'x')}, {"fmt ", extensible}, {"data", kSixSamples}}),
                   layout),
              Results::Success);
    EXPECT_EQ(layout.channelCount, 1u);
    EXPECT_EQ(layout.sampleRate, 44100u);
    EXPECT_EQ(layout.frameCount, 6u);
    // The list's 5 bytes count as 6 here because of the pad byte, which puts the samples at 82.
    EXPECT_EQ(layout.dataOffset, 12u + 8 + 6 + 8 + 40 + 8);
    EXPECT_FALSE(std::filesystem::exists(Logging::kFileName)) << "nothing was logged";
}

TEST_F(WaveFileTest, EveryFaultIsRejectedWithItsReasonAndTheLayoutKept)
{
    struct sCase
    {
        const char* name;
        std::vector<unsigned char> bytes;
        // Just the reason; the loop puts the sentence naming the file before it.
        const char* logged;
    };
    std::vector<unsigned char> truncated = GoodWave();
    // 53 bytes remain, 45 of them after the first 8, while the header still says 48. The samples
    // are cut short too, but the RIFF size is the fault reported.
    truncated.resize(truncated.size() - 3);
    std::vector<unsigned char> riffLies = GoodWave();
    PutU32(riffLies, 4, 0xFFFFFFF0u);
    std::vector<unsigned char> dataLies = GoodWave();
    // The largest size there is: added to the samples' offset of 44 in 32 bits it would wrap round
    // to 43 and seem to fit.
    PutU32(dataLies, 12 + 8 + 16 + 4, 0xFFFFFFFFu);
    std::vector<unsigned char> formatLies = GoodWave();
    PutU32(formatLies, 12 + 4, 0x7FFFFFFFu);
    std::vector<unsigned char> wrongByteRate = GoodWave();
    // Overwrites the bytes a second, at offset 8 of the format's body, where 192000 would be
    // right.
    PutU32(wrongByteRate, 12 + 8 + 8, 1234);
    // Some files have more than one fault, so the expected texts also fix which is reported: a
    // 14-byte format of zeros is called too small, not "not PCM", and a file without chunks lacks
    // its "fmt " chunk first.
    const std::vector<sCase> cases = {
        {"empty", {}, "it doesn't start as a RIFF \"WAVE\" file does"},
        {"not RIFF", std::vector<unsigned char>(64, 'x'), "it doesn't start as a RIFF \"WAVE\" file does"},
        {"truncated", truncated, "its RIFF header says it has more bytes than the file holds"},
        {"RIFF size lies", riffLies, "its RIFF header says it has more bytes than the file holds"},
        {"data size lies", dataLies, "a chunk says it has more bytes than the file holds"},
        {"format size lies", formatLies, "a chunk says it has more bytes than the file holds"},
        {"floating point", Wave({{"fmt ", FormatBody(3, 1, 48000, 32)}, {"data", kSixSamples}}),
         "its samples are not PCM"},
        {"8 bits", Wave({{"fmt ", FormatBody(1, 1, 48000, 8)}, {"data", kSixSamples}}),
         "it has 8 bits a sample, but only 16 are played"},
        {"3 channels", Wave({{"fmt ", FormatBody(1, 3, 48000, 16)}, {"data", kSixSamples}}),
         "it has 3 channels, but only 1 or 2 are played"},
        {"22 kHz", Wave({{"fmt ", FormatBody(1, 1, 22050, 16)}, {"data", kSixSamples}}),
         "its rate of 22050 samples a second is neither 44100 nor 48000"},
        {"wrong byte rate", wrongByteRate,
         "its \"fmt \" chunk's sizes of a frame and a second don't match its samples"},
        {"short format", Wave({{"fmt ", std::vector<unsigned char>(14, 0)}, {"data", kSixSamples}}),
         "its \"fmt \" chunk is too small to describe the samples"},
        {"extensible, not PCM", Wave({{"fmt ", FormatBody(0xFFFE, 1, 48000, 16)}, {"data", kSixSamples}}),
         "its samples are not PCM"},
        {"data first", Wave({{"data", kSixSamples}, {"fmt ", FormatBody(1, 1, 48000, 16)}}),
         "its \"data\" chunk comes before its \"fmt \" chunk"},
        {"two formats", Wave({{"fmt ", FormatBody(1, 1, 48000, 16)}, {"fmt ", FormatBody(1, 1, 48000, 16)}}),
         "it has two \"fmt \" chunks"},
        {"no samples", Wave({{"fmt ", FormatBody(1, 2, 48000, 16)}, {"data", {}}}),
         "its \"data\" chunk holds no samples or a part of one"},
        {"part of a frame", Wave({{"fmt ", FormatBody(1, 2, 48000, 16)}, {"data", std::vector<unsigned char>(6, 0)}}),
         "its \"data\" chunk holds no samples or a part of one"},
        {"no data", Wave({{"fmt ", FormatBody(1, 2, 48000, 16)}}), "it has no \"data\" chunk"},
        {"nothing", Wave({}), "it has no \"fmt \" chunk"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Audio::sWaveLayout layout;
        // A mark that none of these files could produce, so a reader that fills in the layout
        // before it has finished checking is noticed.
        layout.frameCount = 77;
        EXPECT_EQ(Read(c.bytes, layout), Results::InvalidFile);
        EXPECT_EQ(layout.frameCount, 77u);
        const std::vector<std::string> lines = LogLines();
        ASSERT_EQ(lines.size(), 3u) << "the log's opening line, the fault and the closing line";
        EXPECT_EQ(lines[1], std::string("The sound file data/Sounds/hit.wav is not valid: ") + c.logged);
        // Otherwise this case's lines could be counted with the next one's, which expects exactly
        // three.
        std::filesystem::remove(Logging::kFileName);
    }
}

// Each size the reader checks, where it stops fitting: what fits exactly is read, a byte more is refused for
// that size's own reason (a chunk's body is bounded by the RIFF's end, not by the file's, nor by its header).
TEST_F(WaveFileTest, EachSizeCheckTakesWhatFitsExactlyAndRefusesOneBytePast)
{
    // The data chunk's size field, at 40 in any file laid out as GoodWave is.
    constexpr size_t kDataSizeAt = 12 + 8 + 16 + 4;
    const std::vector<unsigned char> good = GoodWave();
    // Both helpers take the bytes by value, so each case changes its own copy and good stays
    // whole.
    const auto withU32 = [](std::vector<unsigned char> bytes, const size_t at, const uint32_t value) {
        PutU32(bytes, at, value);
        return bytes;
    };
    const auto cut = [](std::vector<unsigned char> bytes, const size_t size) {
        bytes.resize(size);
        return bytes;
    };
    const auto riffSize = static_cast<uint32_t>(good.size() - 8);
    std::vector<unsigned char> tagged = good;  // bytes after the RIFF's end, as tags a program appends
    tagged.insert(tagged.end(), 8, 0);
    std::vector<unsigned char> dataHeaderAtEnd = Wave({{"fmt ", FormatBody(1, 2, 48000, 16)}});
    const unsigned char emptyData[8] = {'d', 'a', 't', 'a', 0, 0, 0, 0};
    dataHeaderAtEnd.insert(dataHeaderAtEnd.end(), emptyData, emptyData + 8);
    // Wave counted 28 bytes before the header was added. Unless the size is raised to 36, the new
    // header lies beyond the RIFF's end and is not seen as a chunk.
    PutU32(dataHeaderAtEnd, 4, static_cast<uint32_t>(dataHeaderAtEnd.size() - 8));
    std::vector<unsigned char> extensible = FormatBody(0xFFFE, 1, 44100, 16);
    const unsigned char tail[24] = {22, 0, 16, 0, 4, 0, 0, 0, 0x01, 0x00, 0x00, 0x00,
                                    0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    extensible.insert(extensible.end(), tail, tail + sizeof(tail));
    // Its pad byte is what the subformat's missing last byte would be: only the size tells it short.
    std::vector<unsigned char> shortExtensible = Wave({{"fmt ", cut(extensible, 39)}, {"data", kSixSamples}});
    // Offset 59 is the pad byte that AppendChunk put after the 39 bytes; the chunk's size field
    // still says 39.
    shortExtensible[12 + 8 + 39] = extensible[39];
    const char* const kRead = nullptr;
    const char* const kRiffPast = "its RIFF header says it has more bytes than the file holds";
    const char* const kChunkPast = "a chunk says it has more bytes than the file holds";
    // The samples start at 44 and the RIFF ends at 56, so 12 bytes fit. A size of 13 ends at 57,
    // still inside the 64 bytes of the tagged file. A size of 20 is 12 plus a chunk header, which
    // would pass if the room were measured from before the header.
    const struct
    {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* logged;  // kRead when it is read
    } kCases[] = {
        {"the RIFF header less a byte", cut(Wave({}), 11), "it doesn't start as a RIFF \"WAVE\" file does"},
        {"a RIFF size of 4, chunks after its end", withU32(good, 4, 4), "it has no \"fmt \" chunk"},
        {"a RIFF size of 3", withU32(good, 4, 3), kRiffPast},
        {"the RIFF to the file's end", good, kRead},
        {"the RIFF a byte past it", withU32(good, 4, riffSize + 1), kRiffPast},
        {"the samples to the RIFF's end", tagged, kRead},
        {"the samples a byte past the RIFF, inside the file", withU32(tagged, kDataSizeAt, 13), kChunkPast},
        {"the samples a frame past it", withU32(good, kDataSizeAt, 16), kChunkPast},
        {"the samples a chunk header past it", withU32(good, kDataSizeAt, 20), kChunkPast},
        {"a chunk header that fits exactly", dataHeaderAtEnd, "its \"data\" chunk holds no samples or a part of one"},
        {"a chunk header a byte short", withU32(cut(dataHeaderAtEnd, dataHeaderAtEnd.size() - 1), 4,
                                                static_cast<uint32_t>(dataHeaderAtEnd.size() - 9)),
         "it has no \"data\" chunk"},
        {"the format a byte short", Wave({{"fmt ", cut(FormatBody(1, 2, 48000, 16), 15)}, {"data", kSixSamples}}),
         "its \"fmt \" chunk is too small to describe the samples"},
        {"the extensible format", Wave({{"fmt ", extensible}, {"data", kSixSamples}}), kRead},
        {"the extensible format a byte short", shortExtensible, "its samples are not PCM"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Audio::sWaveLayout layout;
        const cResult result = Read(c.bytes, layout);
        if (c.logged == kRead)
        {
            EXPECT_EQ(result, Results::Success);
            // Widened to 64 bits so that a wrongly huge frame count can't wrap round and pass. For
            // the tagged file this is 44 + 3 * 2 * 2 = 56 of 64 bytes.
            EXPECT_LE(layout.dataOffset + uint64_t{layout.frameCount} * layout.channelCount * 2, c.bytes.size());
            EXPECT_FALSE(std::filesystem::exists(Logging::kFileName));
            continue;
        }
        EXPECT_EQ(result, Results::InvalidFile);
        const std::vector<std::string> lines = LogLines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1], std::string("The sound file data/Sounds/hit.wav is not valid: ") + c.logged);
        std::filesystem::remove(Logging::kFileName);
    }
}
