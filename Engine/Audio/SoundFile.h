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

    // Reads the WAV file at path (no larger than kMaxWaveFileSize), checks it and keeps its samples, at the
    // output's rate (ConvertToOutputRate). Logs why it fails; the sound is then left empty.
    cResult LoadSoundFile(const char* path, sSoundData& sound);

    // A sound of another rate is converted once, as the mixer would read it while playing (each output frame on
    // the line between the two frames around it, the last fading to silence), to within rounding to whole
    // samples; mixing then reads it straight through, several times faster. Logs a lack of memory with the
    // path; the sound is then left as it was.
    cResult ConvertToOutputRate(const char* path, sSoundData& sound);
}
