#pragma once

#include "cMixer.h"

#include <Results/Results.h>

namespace tevrak::Audio
{
    // A sound loaded from its file: the samples are its own, for the mixer to play while it is kept.
    struct sSoundData
    {
        int16_t* samples = nullptr;
        sSound sound;

        void Release();
    };

    // Reads the WAV file at path (no larger than kMaxWaveFileSize), checks it and keeps its samples. Logs why it
    // fails; the sound is then left empty.
    cResult LoadSoundFile(const char* path, sSoundData& sound);
}
