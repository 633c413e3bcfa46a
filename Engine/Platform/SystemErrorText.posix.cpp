#include "Text.h"

#include <cstring>
#include <string_view>

namespace tevrak::Platform
{
    std::string GetSystemErrorText(const uint32_t errorCode)
    {
        char buffer[256];
        // The GNU strerror_r: it returns the text, in the buffer or in static storage.
        const char* const text = strerror_r(static_cast<int>(errorCode), buffer, sizeof(buffer));
        std::string_view description = text != nullptr ? text : "";
        // glibc names every code it has no text for "Unknown error N".
        if (description.empty() || description.starts_with("Unknown error "))
        {
            return "System Code " + std::to_string(errorCode) + " (no text description exists)";
        }
        while (!description.empty() && (description.back() == '\r' || description.back() == '\n'))
        {
            description.remove_suffix(1);
        }
        return std::string(description);
    }
}
