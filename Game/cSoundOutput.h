#pragma once

#include "DuelSounds.h"

#include <Audio/cMixer.h>
#include <Audio/cPlayQueue.h>

#include <cstdint>

namespace tevrak
{
    // The game's sound, unless the settings turn it off or the system has no output: the loop thread asks for
    // each sound through the queue, and the device's own thread mixes.
    class cSoundOutput
    {
    public:
        cSoundOutput() = default;
        cSoundOutput(const cSoundOutput&) = delete;
        cSoundOutput& operator=(const cSoundOutput&) = delete;

        // Loads the sounds under dataDirectory (which must outlive the output) and starts the output at the
        // settings' volume. Without sound (turned off, no sound loaded, no device) the game plays on silently; the
        // log says why.
        void Start(const char* dataDirectory);
        // Off, the mixer is silent and no sound is asked for; on, sound plays again, the output started now if
        // it was off from the start.
        void SetSoundOn(bool isOn);
        bool IsSoundOn() const { return m_isSoundOn; }
        // Stops the output before the sounds it plays are released; safe when sound never started.
        void Stop();
        // A device that went away (a headset unplugged) is logged once; the game plays on silently, its requests
        // left in a queue nobody takes from. On the loop thread, once a frame.
        void Check();

        // Plays every sound at percent (0 to 100) of its loudness from now on, also a sound already playing.
        void SetVolume(uint16_t percent);
        uint16_t GetVolume() const { return m_volume; }

        // Asks for one of the game's sounds as given; on the loop thread, and nothing without output.
        void Play(const Audio::sPlayRequest& request);
        // Asks for one of the game's own sounds, centred.
        void Play(uint16_t sound) { Play({sound, kSoundCues[sound].gain, 0.0f}); }

    private:
        cSoundBank m_soundBank;
        Audio::cMixer m_mixer;
        Audio::cPlayQueue m_soundRequests;
        // Loads the sounds and starts the output at the current volume.
        void Open();

        const char* m_dataDirectory = nullptr;
        bool m_isSoundPlaying = false;
        bool m_isSoundOn = true;
        uint16_t m_volume = 100;  // percent
    };
}
