#pragma once

namespace tevrak::Audio
{
    // Keeps the lines ALSA's library prints about its own faults off the terminal: a machine without a sound card
    // gets dozens of them for one failed open, and the log's own line already says why there is no sound. Without
    // ALSA's library on the system this does nothing.
    void SilenceAlsaMessages();
}
