#pragma once

#include <Game/DuelSounds.h>
#include <Game/cDuel.h>

#include <Audio/cMixer.h>

#include <cstdint>
#include <cstdio>

namespace tevrak::Sim
{
    // What the mixer plays for a run, written to a WAV file as it goes: each step's sounds start at the step's
    // time, one step being 1/60 s of the track.
    class cSoundTrack
    {
    public:
        static constexpr uint32_t kFramesPerStep = Audio::kOutputRate / 60;

        cSoundTrack() = default;
        cSoundTrack(const cSoundTrack&) = delete;
        cSoundTrack& operator=(const cSoundTrack&) = delete;
        ~cSoundTrack();

        // Loads every sound from dataDirectory (a sound that can't be loaded has been logged) and creates the
        // file at path. False when either fails; the file's failure is reported on standard error.
        bool Start(const char* path, const char* dataDirectory);
        // One step's time of the track, with the sounds the duel made in it, and the layout swap's if there was one.
        void AddStep(const cDuel& duel, const sStepOutcome& outcome, bool hasSwappedLayout);
        // Lets the last sounds ring out, completes the file's header and closes it; false (reported) if any of
        // the track couldn't be written.
        bool Finish();

    private:
        void WriteFrames(uint32_t frameCount);
        void Fail(const char* why);

        cSoundBank m_bank;
        Audio::cMixer m_mixer;
        const char* m_path = nullptr;
        std::FILE* m_file = nullptr;
        uint32_t m_frameCount = 0;
        bool m_hasFailed = false;
        int16_t m_block[kFramesPerStep * Audio::kOutputChannelCount] = {};
    };
}
