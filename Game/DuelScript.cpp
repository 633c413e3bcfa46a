/*
 * Reads a duel script from text in memory into a list of events. ParseScript cuts the text into
 * lines and skips blank ones and comments; ParseScriptLine splits a line into tokens and checks
 * them, returning a fault as text. ParseScript puts the file name and line number in front of that
 * text. The views point into the caller's text, which must outlive the call.
 */
#include "DuelScript.h"

#include <charconv>
#include <new>

namespace tevrak
{
    namespace
    {
        bool IsBlank(const char c)
        {
            // '\r' is included so that files with Windows line ends parse; '\n' is not needed, as
            // ParseScript cuts at it.
            return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
        }

        // Takes the token off the front of line and returns it, or an empty view when only blanks
        // are left. From "  5 Jump" it returns "5" and leaves " Jump".
        std::string_view NextToken(std::string_view& line)
        {
            size_t start = 0;
            while (start < line.size() && IsBlank(line[start]))
            {
                ++start;
            }
            size_t end = start;
            while (end < line.size() && !IsBlank(line[end]))
            {
                ++end;
            }
            const std::string_view token = line.substr(start, end - start);
            line.remove_prefix(end);
            return token;
        }

        // Digits only: no sign, no blanks, and within 32 bits.
        bool ParseFrame(const std::string_view text, uint32_t& frame)
        {
            if (text.empty() || text.front() < '0' || text.front() > '9')
            {
                return false;
            }
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frame);
            // Both tests are needed: 4294967296 gives a range error, while "12x" parses as 12 but
            // stops before the end.
            return error == std::errc() && end == text.data() + text.size();
        }

        bool ParseAction(const std::string_view text, eAction& action)
        {
            for (int32_t id = 0; id < kActionCount; ++id)
            {
                // The match is exact, including case, so changing a name in GetActionName changes
                // what scripts must say.
                if (text == GetActionName(static_cast<eAction>(id)))
                {
                    action = static_cast<eAction>(id);
                    return true;
                }
            }
            return false;
        }

        bool ParseEvent(const std::string_view text, Input::eEvent& event)
        {
            constexpr struct
            {
                const char* name;
                Input::eEvent event;
            } kEvents[] = {
                {"Pressed", Input::eEvent::Pressed},
                {"Released", Input::eEvent::Released},
                {"Held", Input::eEvent::Held},
            };
            for (const auto& candidate : kEvents)
            {
                if (text == candidate.name)
                {
                    event = candidate.event;
                    return true;
                }
            }
            return false;
        }
    }

    std::string QuoteScriptText(const std::string_view text)
    {
        constexpr size_t kMostShown = 40;
        std::string quoted = "\"";
        for (size_t i = 0; i < text.size() && i < kMostShown; ++i)
        {
            // Works on bytes, so a UTF-8 character outside ASCII shows as one '?' for each of its
            // bytes.
            const auto c = static_cast<unsigned char>(text[i]);
            quoted += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
        }
        if (text.size() > kMostShown)
        {
            quoted += "...";
        }
        quoted += '"';
        return quoted;
    }

    // The frames are stored before the action and event are checked, so after a fault event may be
    // partly filled and must not be used.
    std::string ParseScriptLine(std::string_view line, sScriptEvent& event)
    {
        const std::string_view frames = NextToken(line);
        const std::string_view action = NextToken(line);
        const std::string_view kind = NextToken(line);
        const std::string_view extra = NextToken(line);
        // Tokens are taken in order, so an empty third one covers every line with fewer than
        // three.
        if (kind.empty())
        {
            return "expected FRAME ACTION EVENT or FIRST-LAST ACTION EVENT";
        }
        if (!extra.empty())
        {
            return "unexpected " + QuoteScriptText(extra) + " after the event";
        }
        // Splits at the first dash: "10-20" gives 10 and 20. "-5" fails on its empty first half,
        // and "1-2-3" because "2-3" is not a number.
        const size_t dash = frames.find('-');
        if (dash == std::string_view::npos)
        {
            if (!ParseFrame(frames, event.firstFrame))
            {
                return "the frame " + QuoteScriptText(frames) + " is not a frame number";
            }
            event.lastFrame = event.firstFrame;
        }
        else
        {
            if (!ParseFrame(frames.substr(0, dash), event.firstFrame)
                || !ParseFrame(frames.substr(dash + 1), event.lastFrame))
            {
                return "the frames " + QuoteScriptText(frames) + " are not a range of frame numbers";
            }
            // Equal ends are allowed: "7-7" means the same as "7".
            if (event.lastFrame < event.firstFrame)
            {
                return "the range " + QuoteScriptText(frames) + " ends before it starts";
            }
        }
        if (!ParseAction(action, event.action))
        {
            return "unknown action " + QuoteScriptText(action);
        }
        if (!ParseEvent(kind, event.event))
        {
            return "unknown event " + QuoteScriptText(kind) + " (expected Pressed, Released or Held)";
        }
        return {};
    }

    cResult ParseScript(std::string_view text, const char* const fileName, std::vector<sScriptEvent>& events,
        std::string& errorMessage)
    {
        events.clear();
        errorMessage.clear();
        try
        {
            uint32_t lineNumber = 0;
            while (!text.empty())
            {
                ++lineNumber;
                const size_t end = text.find('\n');
                std::string_view line = text.substr(0, end);
                // The last line may lack a '\n'. Adding 1 to npos would wrap to 0, remove nothing
                // and loop forever.
                text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

                // The test for a comment uses up a copy, so ParseScriptLine still gets the whole
                // line.
                std::string_view rest = line;
                const std::string_view first = NextToken(rest);
                // A '#' counts only as the first character of the first token; after an event it
                // is reported as unexpected text.
                if (first.empty() || first.front() == '#')
                {
                    continue;
                }
                sScriptEvent event;
                if (std::string fault = ParseScriptLine(line, event); !fault.empty())
                {
                    events.clear();
                    errorMessage = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + fault;
                    return Results::InvalidFile;
                }
                events.push_back(event);
            }
        }
        catch (const std::bad_alloc&)
        {
            // Memory can run out while storing an event or while building a message, so both
            // outputs are cleared.
            events.clear();
            errorMessage.clear();
            return Results::OutOfMemory;
        }
        return Results::Success;
    }
}
