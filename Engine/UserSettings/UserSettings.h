#pragma once

#include <Results/Results.h>

#include <cstdint>

namespace tevrak::UserSettings
{
    // "settings.ini" in the working directory is run once per process, on the first call of either getter.
    // On success of the load and of that setting, the value is written; otherwise it is left alone.
    cResult GetResolutionWidth(uint16_t& width);
    cResult GetResolutionHeight(uint16_t& height);
    // "recordReplays = true" or "= false"; any other value is a message in the log and a failure.
    cResult GetRecordReplays(bool& isOn);
    // "frameData = true" starts the game with its frame-data display on; the same rules as recordReplays.
    cResult GetFrameData(bool& isOn);
    // "maxFrameRate = N" (1 to 1000) presents at most N frames a second; left out, frames are not limited.
    cResult GetMaxFrameRate(uint16_t& framesPerSecond);
    // "sound = false" plays no sound and opens no audio device; the same rules as recordReplays.
    cResult GetSound(bool& isOn);
    // "soundVolume = N" (0 to 100) plays every sound at N percent of its loudness; left out, at 100.
    cResult GetSoundVolume(uint16_t& percent);
    // "vsync = true" presents each frame in step with the display; the same rules as recordReplays.
    cResult GetVsync(bool& isOn);
    // "fullscreen = true" starts the game full screen on its monitor; the same rules as recordReplays.
    cResult GetFullScreen(bool& isOn);

    inline constexpr const char* kFileName = "settings.ini";
}
