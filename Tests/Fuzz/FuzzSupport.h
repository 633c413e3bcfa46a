#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What every fuzz target shares: the loaders read files by name and the engine logs to "tevrak.log" in the
// working folder, so each fuzzing process works in a private scratch folder of its own.
namespace tevrak::fuzz
{
    // Makes a fresh folder under $TMPDIR (else /dev/shm, else /tmp), removed again at exit, and moves into it. Corpus and
    // artifact paths given to the fuzzer must therefore be absolute.
    void EnterScratchFolder();

    // Replaces the file of that name in the scratch folder with the bytes.
    void WriteScratchFile(const char* name, const uint8_t* data, size_t size);

    // Closes and removes the log now and then, so a run of hours doesn't fill the disk with loader messages.
    void TrimLog();

    // Stops the process with the message, for a broken promise of a loader; the fuzzer keeps the input.
    [[noreturn]] void Fail(const char* what);
}
