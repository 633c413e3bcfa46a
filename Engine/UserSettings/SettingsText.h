#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tevrak::UserSettings
{
    // A global the settings file is to give a new value, the value as Lua source text.
    struct sAssignment
    {
        std::string_view name;
        std::string_view value;
    };

    // The settings file's text with each assignment made, everything else kept as the player wrote it. The
    // last statement that names the global is changed in place when it is a plain "name = literal" of its own
    // line at the top of the chunk (its spacing and comment kept); otherwise the assignment is appended at the
    // end, where, run last, it wins. False, with edited left alone, when the text can't be added to safely: a
    // chunk that returns at its top level ends there, and a local of the name there would take the assignment.
    bool EditSettingsText(std::string_view text, std::span<const sAssignment> assignments, std::string& edited);
}
