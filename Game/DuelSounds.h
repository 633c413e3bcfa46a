#pragma once

#include "cDuel.h"

#include <Audio/SoundFile.h>
#include <Audio/cMixer.h>

#include <cstdint>

namespace tevrak
{
    // Every sound the game plays: the duel's, in the order of eDuelSound, then the game's own.
    inline constexpr uint16_t kLayoutSwapSound = kDuelSoundCount;
    inline constexpr uint32_t kGameSoundCount = kDuelSoundCount + 1;

    // A sound's file under data/Sounds/ and how loud it plays.
    struct sSoundCue
    {
        const char* fileName;
        float gain;
    };
    extern const sSoundCue kSoundCues[kGameSoundCount];

    // The game's sounds, loaded from a data folder. A sound that couldn't be loaded has been logged and plays
    // as silence.
    class cSoundBank
    {
    public:
        cSoundBank() = default;
        cSoundBank(const cSoundBank&) = delete;
        cSoundBank& operator=(const cSoundBank&) = delete;
        ~cSoundBank() { Release(); }

        // Loads each sound from dataDirectory/Sounds/; returns how many could be loaded.
        uint32_t Load(const char* dataDirectory);
        void Release();

        // The table the mixer plays from, kGameSoundCount long.
        const Audio::sSound* GetSounds() const { return m_sounds; }

    private:
        Audio::sSoundData m_data[kGameSoundCount];
        Audio::sSound m_sounds[kGameSoundCount];
    };

    // The requests to play the sounds of a step's outcome, each panned to where it happened in the state the
    // step left; returns how many there are.
    uint32_t GetDuelSoundRequests(const sDuelState& state, const sStepOutcome& outcome,
                                  Audio::sPlayRequest (&requests)[kDuelSoundCount]);
}
