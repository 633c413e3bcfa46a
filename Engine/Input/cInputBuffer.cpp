/*
 * Reads an input buffer file into a table of input definitions, a block of names and the queue
 * limits, and finds inputs by name or index. Load checks the sizes and every name offset before it
 * reports success, and the lookups rely on that: they follow a definition's offset without testing
 * it again. An input's index is its place in the file, the same index that queued presses carry.
 */
#include "cInputBuffer.h"

#include "InputAssetReading.h"

#include <Logging/Logging.h>
#include <Platform/FileContents.h>

#include <cstring>
#include <new>
#include <string>

namespace tevrak::Input
{
    using AssetReading::ReadU16;
    using AssetReading::sFileGuard;

    namespace
    {
        constexpr uint64_t kHeaderSize = 8;
        constexpr uint64_t kDefinitionSize = 8;

        // Puts the value together byte by byte, so neither the alignment of the bytes nor the
        // machine's byte order matters.
        uint32_t ReadU32(const uint8_t* bytes)
        {
            return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                   (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
        }

        sInputDefinition ReadDefinition(const uint8_t* bytes)
        {
            sInputDefinition definition;
            const uint32_t expiryBits = ReadU32(bytes);
            // Copies the bits rather than converting the number: 0x3F800000 has to become 1.0, not
            // 1065353216.0.
            std::memcpy(&definition.expiry, &expiryBits, sizeof(definition.expiry));
            definition.priority = static_cast<int16_t>(ReadU16(bytes + 4));
            definition.nameOffset = ReadU16(bytes + 6);
            return definition;
        }
    }

    cResult cInputBuffer::Load(const char* path)
    {
        // Emptied before the first check, so that an early return below can't leave the inputs of
        // a previous load.
        m_inputs.clear();
        m_names.clear();
        m_capacity = 0;
        m_areDuplicatesAllowed = false;

        if (path == nullptr)
        {
            Logging::WriteError("The input buffer file (null) couldn't be loaded: no path was given");
            return Results::InvalidFile;
        }

        sFileGuard file;
        {
            std::string loaderMessage;
            if (Platform::ReadFileContents(path, file.contents, &loaderMessage).IsFailure())
            {
                Logging::WriteError("The input buffer file %s couldn't be loaded: %s", path, loaderMessage.c_str());
                return Results::InvalidFile;
            }
        }
        const auto* bytes = static_cast<const uint8_t*>(file.contents.data);
        const uint64_t size = file.contents.size;
        if (size < kHeaderSize)
        {
            Logging::WriteError("The input buffer file %s is only %u bytes, which is too small to be an input buffer",
                                path, static_cast<unsigned>(size));
            return Results::InvalidFile;
        }

        const uint8_t capacity = bytes[4];
        const bool areDuplicatesAllowed = bytes[5] != 0;
        const uint8_t count = bytes[6];
        // With 3 inputs the names begin at 8 + 8 * 3 = 32; the one-byte count keeps this at 2048
        // or less.
        const uint64_t namesBegin = kHeaderSize + kDefinitionSize * count;
        // At least one byte of names must follow the definitions, and the file's last byte must be
        // zero. That zero ends any name that starts inside the region, so strcmp can't run past
        // it.
        if (namesBegin >= size || count == 0 || capacity == 0 || bytes[size - 1] != 0)
        {
            Logging::WriteError("The input buffer file %s is %u bytes and says that it has %u inputs, which doesn't match",
                                path, static_cast<unsigned>(size), static_cast<unsigned>(count));
            return Results::InvalidFile;
        }

        try
        {
            m_inputs.reserve(count);
            for (unsigned i = 0; i < count; ++i)
            {
                m_inputs.push_back(ReadDefinition(bytes + kHeaderSize + kDefinitionSize * i));
            }
            m_names.assign(bytes + namesBegin, bytes + size);
            m_capacity = capacity;
            m_areDuplicatesAllowed = areDuplicatesAllowed;
        }
        catch (const std::bad_alloc&)
        {
            m_inputs.clear();
            m_names.clear();
            Logging::WriteError("The input buffer file %s couldn't be loaded: out of memory", path);
            return Results::OutOfMemory;
        }

        // Offsets count from the start of the names region, so they are held against its size and
        // not the file's.
        for (const auto& input : m_inputs)
        {
            if (input.nameOffset >= m_names.size())
            {
                Logging::WriteError("The input buffer file %s has an input name that is outside of the file", path);
                m_inputs.clear();
                m_names.clear();
                return Results::InvalidFile;
            }
        }
        return Results::Success;
    }

    uint8_t cInputBuffer::FindInput(const char* name) const
    {
        if (name != nullptr)
        {
            for (size_t i = 0; i < m_inputs.size(); ++i)
            {
                if (std::strcmp(m_names.data() + m_inputs[i].nameOffset, name) == 0)
                {
                    // The count came from one byte, so the index is at most 254 and the cast loses
                    // nothing.
                    return static_cast<uint8_t>(i);
                }
            }
        }
        Logging::WriteError("There is no input named \"%s\" in the input buffer", name != nullptr ? name : "");
        return kNoInput;
    }

    // The pointer leads into m_names, so it is good only until the next Load.
    const char* cInputBuffer::GetInputName(uint8_t input) const
    {
        return input < m_inputs.size() ? m_names.data() + m_inputs[input].nameOffset : "";
    }
}
