#pragma once

#include <cstddef>
#include <string_view>

// What reading the keys file and editing it agree on: which part of a line is its setting, and which action it
// names.
namespace tevrak
{
    // Without the spaces, tabs and carriage returns around it.
    std::string_view TrimKeysText(std::string_view text);

    // The line before its '#' comment, trimmed.
    inline std::string_view GetLineSetting(const std::string_view line)
    {
        return TrimKeysText(line.substr(0, line.find('#')));
    }

    // The row of the bindable action of that name, or kNoRow.
    size_t FindActionRow(std::string_view name);
}
