#pragma once

#include <Platform/FileContents.h>
#include <Results/Results.h>

#include <cstdint>
#include <string>
#include <string_view>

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
}
