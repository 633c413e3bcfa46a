/*
 * Turns a duel state into the bytes of a state file and back, and moves those bytes to and from
 * the disk. Saving builds the whole file in memory and hands it over in one atomic write. Loading
 * reads the file with a size limit, then checks the header, the sizes and the checksum in turn,
 * and the caller's state is assigned only after the last check.
 */
#include "StateFile.h"

#include <Logging/Logging.h>
#include <Platform/AtomicFile.h>
#include <Platform/FileContents.h>

#include <cstring>
#include <iterator>
#include <string>

namespace tevrak
{
    namespace
    {
        // Writes the lowest byte first whatever the machine's own order: 0x0102 in four bytes
        // becomes 02 01 00 00. Value bytes above the given size are dropped.
        void PutLittleEndian(uint8_t* const bytes, const uint64_t value, const size_t size)
        {
            for (size_t i = 0; i < size; ++i)
            {
                bytes[i] = static_cast<uint8_t>(value >> (8 * i));
            }
        }

        uint64_t GetLittleEndian(const uint8_t* const bytes, const size_t size)
        {
            uint64_t value = 0;
            for (size_t i = 0; i < size; ++i)
            {
                // Widened to 64 bits before the shift; as an int, the byte couldn't be shifted by
                // 32 or more for the upper half of a checksum.
                value |= uint64_t{bytes[i]} << (8 * i);
            }
            return value;
        }

        // By fault: what the screen says, and what the log says in full.
        struct sFaultText
        {
            const char* shown;
            const char* logged;
        };
        // Indexed by the fault's value, so the rows must keep the order of eStateFileFault.
        constexpr sFaultText kFaultTexts[] = {
            {"", ""},
            {"can't be read", "it can't be read"},
            {"not a state file", "it doesn't begin as a state file of this game does"},
            {"cut short", "it ends before its state and checksum do"},
            {"another version", "it was saved by another version of the game"},
            {"too large", "it is larger than a state file can be"},
            {"damaged", "its state doesn't match its checksum"},
        };
        // Catches a fault added before Damaged without its row; Damaged has to stay the last one.
        static_assert(std::size(kFaultTexts) == static_cast<size_t>(eStateFileFault::Damaged) + 1);
    }

    const char* GetStateFileFaultText(const eStateFileFault fault)
    {
        return kFaultTexts[static_cast<size_t>(fault)].shown;
    }

    // Layout: magic at 0, version at 4, compact size at 8, compact form at 12, then the checksum
    // right after it. The compact form varies in length, so file.size, not the array's size, says
    // how much to write.
    void WriteStateFileBytes(const sDuelState& state, sStateFileBytes& file)
    {
        sDuelStateBytes compact;
        WriteDuelStateBytes(state, compact);
        std::memcpy(file.bytes, kStateFileMagic, sizeof(kStateFileMagic));
        PutLittleEndian(file.bytes + 4, kStateFileVersion, 4);
        PutLittleEndian(file.bytes + 8, compact.size, 4);
        std::memcpy(file.bytes + kStateFileHeaderSize, compact.bytes, compact.size);
        PutLittleEndian(file.bytes + kStateFileHeaderSize + compact.size, GetDuelChecksum(state),
                        kStateFileChecksumSize);
        file.size = kStateFileHeaderSize + compact.size + kStateFileChecksumSize;
    }

    eStateFileFault ReadStateFileBytes(const std::span<const uint8_t> bytes, sDuelState& state)
    {
        // The length is tested first, so memcmp never reads past a file shorter than the magic.
        if (bytes.size() < sizeof(kStateFileMagic) ||
            std::memcmp(bytes.data(), kStateFileMagic, sizeof(kStateFileMagic)) != 0)
        {
            return eStateFileFault::NotAStateFile;
        }
        if (bytes.size() < kStateFileHeaderSize)
        {
            return eStateFileFault::CutShort;
        }
        if (GetLittleEndian(bytes.data() + 4, 4) != kStateFileVersion)
        {
            return eStateFileFault::OtherVersion;
        }
        const uint64_t stateSize = GetLittleEndian(bytes.data() + 8, 4);
        // Checked before the size is used in any sum, so a damaged size can't stretch the expected
        // length beyond the largest file.
        if (stateSize > kMostDuelStateBytes)
        {
            return eStateFileFault::TooLarge;
        }
        // The length must match exactly: a compact form of 100 bytes makes 12 + 100 + 8 = 120, so
        // 119 bytes are cut short and 121 too large.
        const size_t fileSize = kStateFileHeaderSize + static_cast<size_t>(stateSize) + kStateFileChecksumSize;
        if (bytes.size() < fileSize)
        {
            return eStateFileFault::CutShort;
        }
        if (bytes.size() > fileSize)
        {
            return eStateFileFault::TooLarge;
        }
        // Decoded into a local, so a refused file leaves the caller's state untouched.
        sDuelState read;
        // The checksum is computed from the decoded state rather than from the raw bytes, so it is
        // compared only once decoding has succeeded.
        if (!ReadDuelStateBytes(bytes.subspan(kStateFileHeaderSize, static_cast<size_t>(stateSize)), read) ||
            GetDuelChecksum(read) != GetLittleEndian(bytes.data() + fileSize - kStateFileChecksumSize,
                                                     kStateFileChecksumSize))
        {
            return eStateFileFault::Damaged;
        }
        state = read;
        return eStateFileFault::None;
    }

    cResult SaveStateFile(const char* const path, const sDuelState& state)
    {
        sStateFileBytes file;
        WriteStateFileBytes(state, file);
        return Platform::WriteFileAtomically(path, file.bytes, file.size);
    }

    cResult LoadStateFile(const char* const path, sDuelState& state, eStateFileFault& fault)
    {
        fault = eStateFileFault::None;
        Platform::sFileContents contents;
        std::string reason;
        // The limit keeps an oversized file from being loaded; it comes back as a failed read and
        // is reported as Unreadable.
        const cResult readResult = Platform::ReadFileContents(path, contents, &reason, kMostStateFileBytes);
        if (readResult == Results::FileDoesntExist)
        {
            return readResult;
        }
        if (readResult.IsFailure())
        {
            Logging::WriteError("The state file couldn't be read: %s", reason.c_str());
            fault = eStateFileFault::Unreadable;
            return Results::Failure;
        }
        fault = ReadStateFileBytes({static_cast<const uint8_t*>(contents.data), static_cast<size_t>(contents.size)},
                                   state);
        // Copied out before the contents are released, because the log line below still needs it.
        const auto size = static_cast<unsigned long long>(contents.size);
        contents.Release();
        if (fault != eStateFileFault::None)
        {
            Logging::WriteError("The state file \"%s\" (%llu bytes) is refused: %s", path, size, kFaultTexts[static_cast<size_t>(fault)].logged);
            return Results::InvalidFile;
        }
        return Results::Success;
    }
}
