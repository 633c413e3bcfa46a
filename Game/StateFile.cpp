#include "StateFile.h"

#include <Logging/Logging.h>
#include <Platform/AtomicFile.h>
#include <Platform/FileContents.h>

#include <cstring>
#include <string>

namespace tevrak
{
    namespace
    {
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
                value |= uint64_t{bytes[i]} << (8 * i);
            }
            return value;
        }

        // For the log: what the screen says, told in full.
        const char* GetFaultReason(const eStateFileFault fault)
        {
            switch (fault)
            {
            case eStateFileFault::Unreadable:
                return "it can't be read";
            case eStateFileFault::NotAStateFile:
                return "it doesn't begin as a state file of this game does";
            case eStateFileFault::CutShort:
                return "it ends before its state and checksum do";
            case eStateFileFault::OtherVersion:
                return "it was saved by another version of the game";
            case eStateFileFault::TooLarge:
                return "it is larger than a state file can be";
            case eStateFileFault::Damaged:
                return "its state doesn't match its checksum";
            case eStateFileFault::None:
                break;
            }
            return "";
        }
    }

    const char* GetStateFileFaultText(const eStateFileFault fault)
    {
        switch (fault)
        {
        case eStateFileFault::Unreadable:
            return "can't be read";
        case eStateFileFault::NotAStateFile:
            return "not a state file";
        case eStateFileFault::CutShort:
            return "cut short";
        case eStateFileFault::OtherVersion:
            return "another version";
        case eStateFileFault::TooLarge:
            return "too large";
        case eStateFileFault::Damaged:
            return "damaged";
        case eStateFileFault::None:
            break;
        }
        return "";
    }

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
        if (stateSize > kMostDuelStateBytes)
        {
            return eStateFileFault::TooLarge;
        }
        const size_t fileSize = kStateFileHeaderSize + static_cast<size_t>(stateSize) + kStateFileChecksumSize;
        if (bytes.size() < fileSize)
        {
            return eStateFileFault::CutShort;
        }
        if (bytes.size() > fileSize)
        {
            return eStateFileFault::TooLarge;
        }
        sDuelState read;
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
        const auto size = static_cast<unsigned long long>(contents.size);
        contents.Release();
        if (fault != eStateFileFault::None)
        {
            Logging::WriteError("The state file \"%s\" (%llu bytes) is refused: %s", path, size, GetFaultReason(fault));
            return Results::InvalidFile;
        }
        return Results::Success;
    }
}
