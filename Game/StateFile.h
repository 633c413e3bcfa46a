#pragma once

#include "DuelChecksum.h"
#include "sDuelState.h"

#include <Results/Results.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace tevrak
{
    // A saved duel state on disk, the same bytes on every platform: the magic "VNST", the version and the size
    // of the state's compact form (each four bytes, little-endian), the compact form (DuelChecksum.h), and its
    // checksum (eight bytes, little-endian). A file is checked whole before anything of it is used.
    inline constexpr uint8_t kStateFileMagic[4] = {'V', 'N', 'S', 'T'};
    // Raised whenever the compact form changes: a state of another form is refused, never read wrongly.
    inline constexpr uint32_t kStateFileVersion = 1;
    static_assert(kDuelStateFieldCount == 33 && kMostDuelStateBytes == 108 + 5 * Input::kMostQueuedInputs,
                  "the state's compact form changed: raise kStateFileVersion and update this check");
    inline constexpr size_t kStateFileHeaderSize = 12;
    inline constexpr size_t kStateFileChecksumSize = 8;
    inline constexpr size_t kMostStateFileBytes = kStateFileHeaderSize + kMostDuelStateBytes + kStateFileChecksumSize;

    struct sStateFileBytes
    {
        uint8_t bytes[kMostStateFileBytes] = {};
        size_t size = 0;
    };

    // Why a state file was refused.
    enum class eStateFileFault : uint8_t
    {
        None,
        Unreadable,     // the system can't read it, or it is larger than any state file (the log says which)
        NotAStateFile,  // not the magic
        CutShort,       // ends before its header, its state or its checksum does
        OtherVersion,
        TooLarge,  // claims a state larger than any, or has bytes after its checksum
        Damaged,   // its state doesn't read, or isn't its checksum's
    };

    // For the screen: "cut short", "damaged", ...
    const char* GetStateFileFaultText(eStateFileFault fault);

    void WriteStateFileBytes(const sDuelState& state, sStateFileBytes& file);
    // Every check, in the order of the file; state is left alone unless the answer is None.
    eStateFileFault ReadStateFileBytes(std::span<const uint8_t> bytes, sDuelState& state);

    // Written atomically (the old file stays whole if anything fails, which the log then names).
    cResult SaveStateFile(const char* path, const sDuelState& state);
    // Results::FileDoesntExist, logging nothing, when there is no file. Any other failure is logged with the
    // path and the reason, leaves the state alone and gives the fault: Results::Failure when the file can't be
    // read (Unreadable), else Results::InvalidFile.
    cResult LoadStateFile(const char* path, sDuelState& state, eStateFileFault& fault);
}
