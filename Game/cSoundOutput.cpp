#include "cSoundOutput.h"

#include <Audio/AudioOutput.h>
#include <Logging/Logging.h>
#include <UserSettings/UserSettings.h>

namespace tevrak
{
    void cSoundOutput::Start(const char* const dataDirectory)
    {
        m_dataDirectory = dataDirectory;
        UserSettings::GetSound(m_isSoundOn);
        UserSettings::GetSoundVolume(m_volume);
        if (!m_isSoundOn)
        {
            Logging::WriteMessage("Sound is off in the user settings");
            return;
        }
        Open();
    }

    void cSoundOutput::SetSoundOn(const bool isOn)
    {
        m_isSoundOn = isOn;
        if (isOn && !m_isSoundPlaying && m_dataDirectory != nullptr)
        {
            Open();
        }
        SetVolume(m_volume);
    }

    void cSoundOutput::Open()
    {
        const uint32_t loadedCount = m_soundBank.Load(m_dataDirectory);
        if (loadedCount == 0)
        {
            Logging::WriteMessage("None of the game's sounds could be loaded, so it plays without sound");
            return;
        }
        m_mixer.SetSounds(m_soundBank.GetSounds(), kGameSoundCount);
        SetVolume(m_volume);
        m_isSoundPlaying = Audio::StartOutput(m_mixer, m_soundRequests).IsSuccess();
        if (!m_isSoundPlaying)
        {
            m_soundBank.Release();
        }
    }

    void cSoundOutput::SetVolume(const uint16_t percent)
    {
        m_volume = percent;
        m_mixer.SetMasterGain(m_isSoundOn ? static_cast<float>(percent) / 100.0f : 0.0f);
    }

    void cSoundOutput::Stop()
    {
        if (!m_isSoundPlaying)
        {
            return;
        }
        Audio::StopOutput();
        m_isSoundPlaying = false;
        m_soundBank.Release();
    }

    void cSoundOutput::Check()
    {
        if (m_isSoundPlaying)
        {
            Audio::CheckOutput();
        }
    }

    void cSoundOutput::Play(const Audio::sPlayRequest& request)
    {
        if (m_isSoundPlaying && m_isSoundOn)
        {
            m_soundRequests.Push(request);
        }
    }
}
