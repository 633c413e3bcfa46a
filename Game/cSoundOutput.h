#pragma once

#include "DuelSounds.h"

#include <Audio/cMixer.h>
#include <Audio/cPlayQueue.h>
#include <Concurrency/cThread.h>

#include <atomic>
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
        ~cSoundOutput() { Stop(); }

        // Reads the sound settings. With sound on, the sounds asked for from now on wait in the queue for the
        // device, and play as it starts. dataDirectory must outlive Stop().
        void Prepare(const char* dataDirectory);
        // Loads the sounds under the data directory and starts the output at the settings' volume on a thread of
        // its own, beside the frames: opening a device can take a tenth of a second. Without sound (turned off, no
        // sound loaded, no device) the game plays on silently; the log says why.
        void Start();
        // Off, the mixer is silent and no sound is asked for; on, sound plays again, the output started now if
        // it was off from the start. On the loop thread.
        void SetSoundOn(bool isOn);
        bool IsSoundOn() const { return m_isSoundOn; }
        // Waits for the start to end, then stops the output before the sounds it plays are released; safe when
        // sound never started.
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
        enum class eState : uint8_t
        {
            Off,
            Starting,  // requests queue up for the device to come
            Opening,   // one thread is opening the device; requests go on queuing
            Playing,
        };

        static void StartOnItsThread(void* userData);
        // Loads the sounds and starts the device, then says whether it plays.
        void StartOutput();

        cSoundBank m_soundBank;
        Audio::cMixer m_mixer;
        Audio::cPlayQueue m_soundRequests;
        // Written by the start's thread, read by the loop thread: Playing makes the device's start visible.
        std::atomic<eState> m_state{eState::Off};
        Concurrency::cThread m_startThread;
        const char* m_dataDirectory = nullptr;
        bool m_isSoundOn = true;  // the player's choice, on the loop thread once it runs
        uint16_t m_volume = 100;  // percent
    };
}
