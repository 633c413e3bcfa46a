// The sound loader on arbitrary bytes, and a mix of what it accepts.
#include "FuzzSupport.h"

#include <Audio/SoundFile.h>
#include <Audio/cMixer.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const data, const size_t size)
{
    using namespace tevrak;
    fuzz::WriteScratchFile("fuzz.wav", data, size);
    Audio::sSoundData sound;
    if (Audio::LoadSoundFile("fuzz.wav", sound).IsSuccess())
    {
        if (sound.sound.frameCount == 0 || sound.sound.channelCount == 0 || sound.sound.channelCount > 2)
        {
            fuzz::Fail("a sound loaded without samples or with channels the mixer doesn't play");
        }
        // Played at both ends of the pan and mixed to its end: every sample it has is read, and none past them.
        static Audio::cMixer mixer;
        static int16_t output[4096 * Audio::kOutputChannelCount];
        mixer.SetSounds(&sound.sound, 1);
        mixer.Play({0, 1.0f, -1.0f});
        mixer.Play({0, 1.0f, 1.0f});
        while (mixer.GetPlayingCount() > 0)
        {
            mixer.Mix(output, 4096);
        }
        mixer.SetSounds(nullptr, 0);
    }
    sound.Release();
    fuzz::TrimLog();
    return 0;
}
