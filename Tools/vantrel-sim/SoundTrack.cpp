/*
 * Mixes a run's sounds step by step and writes them to a WAV file. Start loads the sounds and
 * writes a header with a frame count of 0, AddStep queues a step's sounds and mixes that step's
 * stretch of time, and Finish mixes until nothing plays, then rewrites the header with the real
 * count. The first failure sets m_hasFailed, which turns later writes into no-ops and makes Finish
 * return false.
 */
#include "SoundTrack.h"

#include <Audio/WaveFile.h>

#include <cerrno>
#include <cstring>

namespace tevrak::Sim
{
    namespace
    {
        // Two bytes per 16-bit sample: a stereo frame takes 4 bytes, so a file holds about 1.07
        // billion frames, some 6.2 hours at 48 kHz.
        constexpr uint32_t kFrameSize = Audio::kOutputChannelCount * 2;
        // A WAV file counts its bytes in 32 bits.
        constexpr uint64_t kMostFrames = (uint64_t{UINT32_MAX} - Audio::kWaveHeaderSize) / kFrameSize;
    }

    cSoundTrack::~cSoundTrack()
    {
        if (m_file != nullptr)
        {
            std::fclose(m_file);
        }
    }

    bool cSoundTrack::Start(const char* const path, const char* const dataDirectory)
    {
        // The pointer is kept for Fail's message, not the text, so path must outlive the track.
        m_path = path;
        if (m_bank.Load(dataDirectory) != kGameSoundCount)
        {
            return false;
        }
        m_mixer.SetSounds(m_bank.GetSounds(), kGameSoundCount);
        m_file = std::fopen(path, "wb");
        if (m_file == nullptr)
        {
            Fail(std::strerror(errno));
            return false;
        }
        // The sizes are filled in once the track is whole.
        unsigned char header[Audio::kWaveHeaderSize];
        Audio::WriteWaveHeader(header, Audio::kOutputChannelCount, Audio::kOutputRate, 0);
        if (std::fwrite(header, 1, sizeof(header), m_file) != sizeof(header))
        {
            Fail(std::strerror(errno));
        }
        return !m_hasFailed;
    }

    void cSoundTrack::AddStep(const cDuel& duel, const sStepOutcome& outcome, const bool hasSwappedLayout)
    {
        Audio::sPlayRequest requests[kDuelSoundCount];
        const uint32_t count = GetDuelSoundRequests(duel.state, outcome, requests);
        for (uint32_t i = 0; i < count; ++i)
        {
            m_mixer.Play(requests[i]);
        }
        if (hasSwappedLayout)
        {
            m_mixer.Play({kLayoutSwapSound, kSoundCues[kLayoutSwapSound].gain, 0.0f});
        }
        // Mixed after the sounds are queued, so that they start at this step's time and not one
        // step later.
        WriteFrames(kFramesPerStep);
    }

    bool cSoundTrack::Finish()
    {
        // The failure test is needed to end the loop: after a failure WriteFrames returns without
        // mixing, so the playing count would no longer fall.
        while (m_mixer.GetPlayingCount() > 0 && !m_hasFailed)
        {
            WriteFrames(kFramesPerStep);
        }
        unsigned char header[Audio::kWaveHeaderSize];
        Audio::WriteWaveHeader(header, Audio::kOutputChannelCount, Audio::kOutputRate, m_frameCount);
        if (!m_hasFailed &&
            (std::fseek(m_file, 0, SEEK_SET) != 0 || std::fwrite(header, 1, sizeof(header), m_file) != sizeof(header)))
        {
            Fail(std::strerror(errno));
        }
        // Closing flushes what is still buffered, so a full disk may show up here first. Clearing
        // m_file keeps the destructor from closing it again.
        const int status = std::fclose(m_file);
        m_file = nullptr;
        if (status != 0)
        {
            Fail(std::strerror(errno));
        }
        return !m_hasFailed;
    }

    void cSoundTrack::WriteFrames(const uint32_t frameCount)
    {
        if (m_hasFailed)
        {
            return;
        }
        // Added in 64 bits so the sum can't wrap; the limit also keeps m_frameCount within its 32
        // bits.
        if (m_frameCount + uint64_t{frameCount} > kMostFrames)
        {
            Fail("the run is longer than a WAV file can hold");
            return;
        }
        m_mixer.Mix(m_block, frameCount);
        if (std::fwrite(m_block, kFrameSize, frameCount, m_file) != frameCount)
        {
            Fail(std::strerror(errno));
            return;
        }
        m_frameCount += frameCount;
    }

    void cSoundTrack::Fail(const char* const why)
    {
        if (!m_hasFailed)
        {
            std::fprintf(stderr, "vantrel-sim: the sound track \"%s\" couldn't be written: %s\n", m_path, why);
        }
        m_hasFailed = true;
    }
}
