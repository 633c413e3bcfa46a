#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tevrak::Platform
{
    // A part of a text the player wrote that a file the game edits is to have instead.
    struct sTextReplacement
    {
        size_t begin = 0;
        size_t end = 0;
        std::string_view text;
    };

    // The text with each part replaced (the parts do not overlap; they may come in any order, and are sorted
    // here), everything else as it stood. Throws std::bad_alloc.
    std::string ReplaceTextParts(std::string_view text, std::span<sTextReplacement> replacements);

    // The line end the text's lines have, so that a line added to it has the same: "\r\n" when any line ends so.
    std::string_view FindLineEnd(std::string_view text);

    // Adds the line (without its end) after the text's last line, ending that one first if it had no end.
    // Throws std::bad_alloc.
    void AppendLine(std::string& text, std::string_view line, std::string_view lineEnd);
}
