/*
 * Starts and stops the game's sound and queues what is to be heard. Starting loads the bank, hands
 * its sounds to the mixer and then opens the output; isSoundPlaying records whether that worked,
 * and the other methods do nothing while it is false.
 */
#include "cVantrel.h"

#include <Audio/AudioOutput.h>
#include <Logging/Logging.h>
#include <UserSettings/UserSettings.h>

namespace tevrak
{
    void cVantrel::StartSound(const char* const dataDirectory)
    {
        bool isOn = true;
        UserSettings::GetSound(isOn);
        if (!isOn)
        {
            Logging::WriteMessage("Sound is off in the user settings");
            return;
        }
        uint16_t volume = 100;
        UserSettings::GetSoundVolume(volume);
        const uint32_t loadedCount = soundBank.Load(dataDirectory);
        if (loadedCount == 0)
        {
            Logging::WriteMessage("None of the game's sounds could be loaded, so it plays without sound");
            return;
        }
        mixer.SetSounds(soundBank.GetSounds(), kGameSoundCount);
        // The setting is a percentage and the gain a factor: 50 becomes 0.5.
        mixer.SetMasterGain(static_cast<float>(volume) / 100.0f);
        isSoundPlaying = Audio::StartOutput(mixer, soundRequests).IsSuccess();
        if (!isSoundPlaying)
        {
            // StopSound returns early when nothing plays, so the bank has to be released here.
            soundBank.Release();
        }
    }

    void cVantrel::StopSound()
    {
        if (!isSoundPlaying)
        {
            return;
        }
        // The output stops before the bank is released, because the mixer was given the bank's
        // sounds.
        Audio::StopOutput();
        isSoundPlaying = false;
        soundBank.Release();
    }

    void cVantrel::PlayStepSounds(const sStepOutcome& outcome)
    {
        if (!isSoundPlaying)
        {
            return;
        }
        Audio::sPlayRequest requests[kDuelSoundCount];
        const uint32_t count = GetDuelSoundRequests(duel.state, outcome, requests);
        for (uint32_t i = 0; i < count; ++i)
        {
            soundRequests.Push(requests[i]);
        }
    }

    void cVantrel::PlaySound(const uint16_t sound)
    {
        if (isSoundPlaying)
        {
            soundRequests.Push({sound, kSoundCues[sound].gain, 0.0f});
        }
    }
}
