#include "cSoundOutput.h"

#include <Audio/AudioOutput.h>
#include <Concurrency/cEvent.h>
#include <Logging/Logging.h>
#include <UserSettings/UserSettings.h>

namespace tevrak
{
    void cSoundOutput::Prepare(const char* const dataDirectory)
    {
        m_dataDirectory = dataDirectory;
        UserSettings::GetSound(m_isSoundOn);
        UserSettings::GetSoundVolume(m_volume);
        SetVolume(m_volume);
        if (!m_isSoundOn)
        {
            Logging::WriteMessage("Sound is off in the user settings");
            return;
        }
        m_state.store(eState::Starting, std::memory_order_release);
    }

    void cSoundOutput::Start()
    {
        eState expected = eState::Starting;
        if (!m_state.compare_exchange_strong(expected, eState::Opening, std::memory_order_acq_rel))
        {
            return;
        }
        // Without a thread of its own (the system's failure is logged) the sound starts here.
        if (m_startThread.Start(&StartOnItsThread, this).IsFailure())
        {
            StartOutput();
        }
    }

    void cSoundOutput::SetSoundOn(const bool isOn)
    {
        m_isSoundOn = isOn;
        SetVolume(m_volume);
        // Sound that was off from the start (or found no device) is opened now, on the loop thread: the
        // player asked for it and waits for it.
        eState expected = eState::Off;
        if (isOn && m_dataDirectory != nullptr &&
            m_state.compare_exchange_strong(expected, eState::Opening, std::memory_order_acq_rel))
        {
            StartOutput();
        }
    }

    void cSoundOutput::StartOnItsThread(void* const userData)
    {
        static_cast<cSoundOutput*>(userData)->StartOutput();
        Audio::ReleaseThreadData();
    }

    void cSoundOutput::StartOutput()
    {
        if (m_soundBank.Load(m_dataDirectory) == 0)
        {
            Logging::WriteMessage("None of the game's sounds could be loaded, so it plays without sound");
            m_state.store(eState::Off, std::memory_order_release);
            return;
        }
        m_mixer.SetSounds(m_soundBank.GetSounds(), kGameSoundCount);
        if (Audio::StartOutput(m_mixer, m_soundRequests).IsFailure())
        {
            m_soundBank.Release();
            m_state.store(eState::Off, std::memory_order_release);
            return;
        }
        m_state.store(eState::Playing, std::memory_order_release);
    }

    void cSoundOutput::SetVolume(const uint16_t percent)
    {
        m_volume = percent;
        m_mixer.SetMasterGain(m_isSoundOn ? static_cast<float>(percent) / 100.0f : 0.0f);
    }

    void cSoundOutput::Stop()
    {
        // A thread that could not be waited for may still be starting the device: it is left alone (the
        // failure is logged).
        if (m_startThread.IsHeld() && m_startThread.WaitForExit(Concurrency::kNoTimeOut).IsFailure())
        {
            return;
        }
        if (m_state.load(std::memory_order_acquire) != eState::Playing)
        {
            m_state.store(eState::Off, std::memory_order_relaxed);
            return;
        }
        Audio::StopOutput();
        m_state.store(eState::Off, std::memory_order_relaxed);
        m_soundBank.Release();
    }

    void cSoundOutput::Check()
    {
        if (m_state.load(std::memory_order_acquire) == eState::Playing)
        {
            Audio::CheckOutput();
        }
    }

    void cSoundOutput::Play(const Audio::sPlayRequest& request)
    {
        if (m_isSoundOn && m_state.load(std::memory_order_acquire) != eState::Off)
        {
            m_soundRequests.Push(request);
        }
    }
}
