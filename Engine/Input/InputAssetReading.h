#pragma once

#include <Platform/FileContents.h>
#include <Results/Results.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the loaders of the input module's binary assets share.
namespace tevrak::Input::AssetReading
{
    // Assets store their numbers little-endian.
    inline uint16_t ReadU16(const uint8_t* bytes)
    {
        return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    }

    // An invalid file: the message, followed by the action it names if any, goes to errorMessage when given.
    inline cResult Fail(std::string* errorMessage, const char* message, std::string_view actionName = {})
    {
        if (errorMessage != nullptr)
        {
            *errorMessage = message;
            errorMessage->append(actionName);
        }
        return Results::InvalidFile;
    }

    // Frees the file's block on every path out of a loader.
    struct sFileGuard
    {
        Platform::sFileContents contents;
        ~sFileGuard() { contents.Release(); }
    };

    // How an asset starts: its four-letter magic and a u16 version, within a header of headerSize bytes; and what
    // a loader says of a file that does not start so.
    struct sAssetHeader
    {
        const char* magic;
        uint16_t version;
        uint64_t headerSize;
        const char* truncatedMessage;
        const char* wrongMagicMessage;
        const char* wrongVersionMessage;
    };

    inline cResult CheckHeader(const uint8_t* const bytes, const uint64_t size, const sAssetHeader& header,
                               std::string* const errorMessage)
    {
        if (size < header.headerSize)
        {
            return Fail(errorMessage, header.truncatedMessage);
        }
        if (!std::equal(header.magic, header.magic + 4, bytes))
        {
            return Fail(errorMessage, header.wrongMagicMessage);
        }
        if (ReadU16(bytes + 4) != header.version)
        {
            return Fail(errorMessage, header.wrongVersionMessage);
        }
        return Results::Success;
    }

    // A record's action name must hold no NUL and name no action an earlier record named; it is then one of
    // namesSeen.
    inline cResult TakeActionName(const std::string_view actionName, std::vector<std::string_view>& namesSeen,
                                  std::string* const errorMessage)
    {
        if (actionName.find('\0') != std::string_view::npos)
        {
            return Fail(errorMessage, "Action name contains NUL");
        }
        if (std::find(namesSeen.begin(), namesSeen.end(), actionName) != namesSeen.end())
        {
            return Fail(errorMessage, "Duplicate action name: ", actionName);
        }
        namesSeen.push_back(actionName);
        return Results::Success;
    }
}
