#pragma once

#include "cMixer.h"
#include "cPlayQueue.h"

#include <Results/Results.h>

namespace tevrak::Audio
{
    // The system's sound output, one per process: a device whose own thread asks for each buffer, filled by
    // PlayAndMix from the queue's requests and the mixer. Started on any one thread; checked and stopped on others
    // once the start has returned and they have seen that it did.

    // Opens the system's default output device and starts it. The mixer and the queue must outlive
    // StopOutput(). A failure (no driver, no device) has been logged: the caller plays on without sound.
    cResult StartOutput(cMixer& mixer, cPlayQueue& requests);

    // False once the device has gone away (a headset unplugged, the sound server ended); the first call that
    // finds it gone logs so, and the game plays on silently. Cheap enough for every frame, from any one thread.
    bool CheckOutput();

    // On a thread of the caller's own that started the output, as the thread ends: frees what the system's audio
    // library kept for it.
    void ReleaseThreadData();

    // Stops and closes the device and logs how many buffers it played and how many came too late to play in
    // time (underruns). Safe when never started and when run twice.
    void StopOutput();
}
