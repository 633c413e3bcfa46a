/*
 * Edits text in memory while leaving its other bytes alone. FindLineEnd returns a view of a
 * literal, so it stays valid while AppendLine changes the text.
 */
#include "TextLines.h"

#include <algorithm>

namespace tevrak::Platform
{
    std::string ReplaceTextParts(const std::string_view text, const std::span<sTextReplacement> replacements)
    {
        std::sort(replacements.begin(), replacements.end(),
                  [](const sTextReplacement& left, const sTextReplacement& right) { return left.begin < right.begin; });
        std::string result;
        result.reserve(text.size());
        size_t copied = 0;
        for (const sTextReplacement& replacement : replacements)
        {
            // Copies the untouched stretch before the part. For "a=1\nb=2" with 2 to 3 as "5" and
            // 6 to 7 as "9", the result is "a=5\nb=9".
            result.append(text.substr(copied, replacement.begin - copied));
            result.append(replacement.text);
            copied = replacement.end;
        }
        result.append(text.substr(copied));
        return result;
    }

    std::string_view FindLineEnd(const std::string_view text)
    {
        return text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    }

    void AppendLine(std::string& text, const std::string_view line, const std::string_view lineEnd)
    {
        // An empty text gets no blank first line.
        if (!text.empty() && text.back() != '\n')
        {
            text += lineEnd;
        }
        text += line;
        text += lineEnd;
    }
}
