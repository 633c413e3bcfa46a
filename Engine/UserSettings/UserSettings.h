#pragma once

#include <Results/Results.h>

#include <cstdint>
#include <span>

namespace tevrak::UserSettings
{
    // The settings, in the order they are read and reported in the log.
    enum class eSetting : uint8_t
    {
        ResolutionWidth,
        ResolutionHeight,
        RecordReplays,
        FrameData,
        MaxFrameRate,
        Sound,
        SoundVolume,
        Vsync,
        FullScreen,
    };

    // "settings.ini" in the working directory is run once per process, on the first call of any getter.
    // On success of the load and of that setting, the value is written; otherwise it is left alone.
    cResult GetInteger(eSetting setting, uint16_t& value);
    cResult GetSwitch(eSetting setting, bool& isOn);

    inline cResult GetResolutionWidth(uint16_t& width) { return GetInteger(eSetting::ResolutionWidth, width); }
    inline cResult GetResolutionHeight(uint16_t& height) { return GetInteger(eSetting::ResolutionHeight, height); }
    // "recordReplays = true" or "= false"; any other value is a message in the log and a failure.
    inline cResult GetRecordReplays(bool& isOn) { return GetSwitch(eSetting::RecordReplays, isOn); }
    // "frameData = true" starts the game with its frame-data display on; the same rules as recordReplays.
    inline cResult GetFrameData(bool& isOn) { return GetSwitch(eSetting::FrameData, isOn); }
    // "maxFrameRate = N" (1 to 1000) presents at most N frames a second; left out, frames are not limited.
    inline cResult GetMaxFrameRate(uint16_t& framesPerSecond)
    {
        return GetInteger(eSetting::MaxFrameRate, framesPerSecond);
    }
    // "sound = false" plays no sound and opens no audio device; the same rules as recordReplays.
    inline cResult GetSound(bool& isOn) { return GetSwitch(eSetting::Sound, isOn); }
    // "soundVolume = N" (0 to 100) plays every sound at N percent of its loudness; left out, at 100.
    inline cResult GetSoundVolume(uint16_t& percent) { return GetInteger(eSetting::SoundVolume, percent); }
    // "vsync = true" presents each frame in step with the display; the same rules as recordReplays.
    inline cResult GetVsync(bool& isOn) { return GetSwitch(eSetting::Vsync, isOn); }
    // "fullscreen = true" starts the game full screen on its monitor; the same rules as recordReplays.
    inline cResult GetFullScreen(bool& isOn) { return GetSwitch(eSetting::FullScreen, isOn); }

    // A setting the game changed while it runs: a switch's value is 0 or 1; a frame-rate cap of 0 is none.
    struct sChange
    {
        eSetting setting;
        uint16_t value;
    };

    // Writes the changes into "settings.ini" in the working directory, atomically, the player's own lines and
    // comments kept where they are (see EditSettingsText); a file that doesn't exist yet is made. A file the
    // load could not read, or that can't be read or edited safely now, is never written: the log says why, and
    // the changes hold for this run only. Logs one line either way: what was saved, or why not.
    cResult SaveSettings(std::span<const sChange> changes);

    inline constexpr const char* kFileName = "settings.ini";
}
