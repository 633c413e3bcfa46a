/*
 * Turns the text of a replay file into an sReplay, or into one message that names the file, the
 * line and the fault. LoadReplay reads the file and hands its text to ParseReplay, which cuts it
 * into lines, checks the header and passes each further line that isn't blank to ParseLine.
 * ParseLine sends it to the parser of its kind; these fill the same sReplay and also read it, to
 * check a line against those before it. A fault travels back as a string, empty when the line is
 * good, and the first one ends the parse.
 */
#include "Replay.h"

#include "DuelChecksum.h"
#include "DuelState.h"

#include <Platform/FileContents.h>

#include <algorithm>
#include <charconv>
#include <new>

namespace tevrak
{
    namespace
    {
        std::string_view TrimEnd(std::string_view line)
        {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            {
                line.remove_suffix(1);
            }
            return line;
        }

        // ParseReplay skips these lines, which is what lets ParseLine read line.front() without a
        // check for an empty line.
        bool IsBlankLine(const std::string_view line)
        {
            return line.find_first_not_of(" \t\r\v\f") == std::string_view::npos;
        }

        // The text up to the next blank, taken off the front of rest with the blank.
        std::string_view NextWord(std::string_view& rest)
        {
            // With no blank left, the whole of rest is the word and rest becomes empty; "60 ab cd"
            // gives "60" and leaves "ab cd". Two blanks in a row give an empty word, which the
            // number parsers refuse.
            const size_t blank = rest.find(' ');
            const std::string_view word = rest.substr(0, blank);
            rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
            return word;
        }

        // The fault of the step count after the prefix of an end or check line (what names that line), or "";
        // what follows the count and a blank goes to rest.
        std::string ParseStepCount(std::string_view line, const size_t prefixSize, const char* const what,
                                   uint32_t& stepCount, std::string_view& rest)
        {
            // The caller must have matched the prefix already: remove_prefix past the end of a
            // view is undefined.
            line.remove_prefix(prefixSize);
            const std::string_view steps = NextWord(line);
            rest = line;
            const auto [end, error] = std::from_chars(steps.data(), steps.data() + steps.size(), stepCount);
            // from_chars reports success even if it stops early, so its end must be the word's
            // end: "60x" fails there. A number too big for 32 bits fails by its error code. The
            // test for an empty word comes first because front() needs a character.
            if (steps.empty() || steps.front() < '0' || steps.front() > '9' || error != std::errc() ||
                end != steps.data() + steps.size())
            {
                return std::string(what) + " step count " + QuoteScriptText(steps) + " is not a number of steps";
            }
            if (stepCount > kMostReplaySteps)
            {
                return std::string(what) + " " + std::to_string(stepCount) +
                       " steps are more than a replay may have (" + std::to_string(kMostReplaySteps) + ")";
            }
            return {};
        }

        // Gives 0 to 15, or -1 for any other character, capitals included: 'f' is 'f' - 'a' + 10 =
        // 15, while 'F' is -1.
        int HexDigit(const char c)
        {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        }

        // 16 lower-case hexadecimal digits.
        bool ParseHex64(const std::string_view text, uint64_t& value)
        {
            // Each digit shifts in four bits, so 16 of them fill the 64 exactly. After a false
            // return value is not usable, since the -1 of a bad digit may have been mixed in.
            value = 0;
            bool isWellFormed = text.size() == 16;
            for (size_t i = 0; isWellFormed && i < text.size(); ++i)
            {
                const int digit = HexDigit(text[i]);
                isWellFormed = digit >= 0;
                value = value << 4 | static_cast<uint64_t>(digit);
            }
            return isWellFormed;
        }

        // A state's compact form as two lower-case hexadecimal digits a byte; false when it is not one.
        bool ParseStateHex(const std::string_view text, sDuelStateBytes& bytes, sDuelState& state)
        {
            // Checked before any byte is written, so the loop never stores more than
            // kMostDuelStateBytes. An odd length would leave the last digit without a partner, and
            // text[i + 1] would read past the end.
            if (text.size() % 2 != 0 || text.size() > 2 * kMostDuelStateBytes)
            {
                return false;
            }
            bytes.size = 0;
            for (size_t i = 0; i < text.size(); i += 2)
            {
                const int high = HexDigit(text[i]);
                const int low = HexDigit(text[i + 1]);
                if (high < 0 || low < 0)
                {
                    return false;
                }
                bytes.bytes[bytes.size++] = static_cast<uint8_t>(high << 4 | low);
            }
            return ReadDuelStateBytes({bytes.bytes, bytes.size}, state);
        }

        // The fault of a check line, or "" when it is good.
        std::string ParseCheckLine(const std::string_view line, sReplay& replay)
        {
            uint32_t step = 0;
            std::string_view rest;
            if (std::string fault = ParseStepCount(line, kReplayCheckPrefix.size(), "the check line's", step, rest);
                !fault.empty())
            {
                return fault;
            }
            if (step == 0)
            {
                return "a check comes after a step, so its step count is at least 1";
            }
            // Steps must rise strictly, so replay.checks stays sorted and without duplicates:
            // after a check of step 60, another of step 60 is refused as well as one of step 59.
            if (!replay.checks.empty() && step <= replay.checks.back().step)
            {
                return "the check of step " + std::to_string(step) + " comes after the check of step " +
                       std::to_string(replay.checks.back().step);
            }
            const std::string_view checksumText = NextWord(rest);
            const std::string_view chainText = NextWord(rest);
            const std::string_view bytesText = rest;
            uint64_t checksum = 0;
            uint64_t chain = 0;
            const bool hasChecksum = ParseHex64(checksumText, checksum);
            const bool isStateShaped = bytesText.size() % 2 == 0 && bytesText.size() <= 2 * kMostDuelStateBytes;
            // A line without its chain puts the state in chainText and leaves bytesText empty,
            // which counts as state-shaped, so it gets the message about the chain. chain is read
            // only within this condition, yet it is set whenever the line is accepted: a bad
            // checksum or a state of the wrong length is refused just below.
            if (hasChecksum && isStateShaped && !ParseHex64(chainText, chain))
            {
                return "the check line of step " + std::to_string(step) + " has no chain of 16 lower-case "
                       "hexadecimal digits after its checksum";
            }
            sDuelStateBytes bytes;
            sDuelState state;
            if (!hasChecksum || !ParseStateHex(bytesText, bytes, state))
            {
                return "the check line of step " + std::to_string(step) +
                       " is not \"# check STEPS CHECKSUM CHAIN STATE\" with a checksum, a chain and a state in "
                       "lower-case hexadecimal digits";
            }
            if (GetDuelChecksum(state) != checksum)
            {
                return "the check line of step " + std::to_string(step) + " has a checksum that is not its state's";
            }
            // The offset is the size of checkBytes before this state's bytes are added, so the
            // push must come before the insert. With states of 100 bytes, the first check gets
            // offset 0 and the second offset 100.
            replay.checks.push_back({step, checksum, chain, replay.checkBytes.size(), bytes.size});
            replay.checkBytes.insert(replay.checkBytes.end(), bytes.bytes, bytes.bytes + bytes.size);
            return {};
        }

        // The fault of the start line, or "" when it is good.
        std::string ParseStartLine(const std::string_view line, sReplay& replay)
        {
            if (replay.hasStart || !replay.events.empty() || !replay.checks.empty())
            {
                return "\"# start\" belongs before the first event and check, once";
            }
            sDuelStateBytes bytes;
            // "# start" alone is one character shorter than the prefix, and substr throws when its
            // position is beyond the end; the min makes that an empty state instead.
            const std::string_view state = line.substr(std::min(line.size(), kReplayStartPrefix.size()));
            if (!ParseStateHex(state, bytes, replay.startState))
            {
                return "the start line is not \"# start STATE\" with a duel's state in lower-case hexadecimal digits";
            }
            replay.hasStart = true;
            return {};
        }

        // The fault of the end line, or "" when it is good.
        std::string ParseEndLine(const std::string_view line, sReplay& replay)
        {
            uint32_t stepCount = 0;
            std::string_view state;
            if (std::string fault = ParseStepCount(line, kReplayEndPrefix.size(), "the end line's", stepCount, state);
                !fault.empty())
            {
                return fault;
            }
            if (!IsDuelStateLine(state))
            {
                return "the end line's final state is not a duel-state line";
            }
            // Set only once both parts are good; from here on ParseLine refuses every further line
            // it gets. finalState is a string, so it keeps its own copy when the file's text is
            // released.
            replay.hasEnd = true;
            replay.stepCount = stepCount;
            replay.finalState = state;
            return {};
        }

        // The fault of one line after the header, or "" when it is good.
        std::string ParseLine(const std::string_view line, sReplay& replay)
        {
            if (replay.hasEnd)
            {
                return "nothing may follow the end line";
            }
            if (line.front() == '#')
            {
                if (line == kReplayDemoLine)
                {
                    if (!replay.events.empty() || replay.isDemo || replay.hasStart)
                    {
                        return "\"# demo\" belongs right after the first line";
                    }
                    replay.isDemo = true;
                    return {};
                }
                // "# start" alone (its blank trimmed) is a start line without its state, not a comment.
                if (line.substr(0, kReplayStartPrefix.size()) == kReplayStartPrefix ||
                    line == kReplayStartPrefix.substr(0, kReplayStartPrefix.size() - 1))
                {
                    return ParseStartLine(line, replay);
                }
                if (line.substr(0, kReplayEndPrefix.size()) == kReplayEndPrefix)
                {
                    return ParseEndLine(line, replay);
                }
                if (line.substr(0, kReplayCheckPrefix.size()) == kReplayCheckPrefix)
                {
                    return ParseCheckLine(line, replay);
                }
                return {};  // a comment
            }

            sScriptEvent event;
            if (std::string fault = ParseScriptLine(line, event); !fault.empty())
            {
                return fault;
            }
            if (event.firstFrame != event.lastFrame)
            {
                return "a replay names one step per line, not a range";
            }
            if (event.firstFrame > kMostReplaySteps)
            {
                return "the step " + std::to_string(event.firstFrame) + " is beyond the longest replay (" +
                       std::to_string(kMostReplaySteps) + " steps)";
            }
            // Equal steps are fine, since several events can arrive before the same step: 5, 5, 7
            // passes and 7, 5 does not.
            if (!replay.events.empty() && event.firstFrame < replay.events.back().firstFrame)
            {
                return "the step " + std::to_string(event.firstFrame) + " comes after the later step " +
                       std::to_string(replay.events.back().firstFrame);
            }
            if (replay.events.size() == kMostReplayEvents)
            {
                return "a replay may have at most " + std::to_string(kMostReplayEvents) + " events";
            }
            replay.events.push_back(event);
            return {};
        }
    }

    cResult ParseReplay(std::string_view text, const char* const fileName, sReplay& replay,
                        std::string& errorMessage)
    {
        replay = sReplay();
        errorMessage.clear();
        try
        {
            uint64_t lineNumber = 0;
            uint64_t endLineNumber = 0;
            std::string fault;
            // The loop stops at the first fault with lineNumber still at the line that caused it,
            // which the message needs.
            while (!text.empty() && fault.empty())
            {
                ++lineNumber;
                const size_t end = text.find('\n');
                const std::string_view line = TrimEnd(text.substr(0, end));
                // The last line may lack its line break; then the line is all that remains and the
                // text is emptied, which ends the loop.
                text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
                if (lineNumber == 1)
                {
                    if (line != kReplayHeader)
                    {
                        fault = "not a replay of this game: the first line must be \"" + std::string(kReplayHeader) +
                                "\"";
                    }
                    continue;
                }
                if (IsBlankLine(line))
                {
                    continue;
                }
                fault = ParseLine(line, replay);
                // Holds on the end line alone, as ParseLine faults any line after it. An event's
                // step may equal the step count, having arrived after the last step that ran: with
                // an end at 100, an event of step 100 passes and one of 101 is refused.
                if (fault.empty() && replay.hasEnd && endLineNumber == 0)
                {
                    endLineNumber = lineNumber;
                    if (!replay.events.empty() && replay.events.back().firstFrame > replay.stepCount)
                    {
                        fault = "the replay ends at step " + std::to_string(replay.stepCount) +
                                ", before its last event at step " + std::to_string(replay.events.back().firstFrame);
                    }
                    else if (!replay.checks.empty() && replay.checks.back().step > replay.stepCount)
                    {
                        fault = "the replay ends at step " + std::to_string(replay.stepCount) +
                                ", before its check of step " + std::to_string(replay.checks.back().step);
                    }
                }
            }
            // Empty text never enters the loop, so the line is set to 1 for the message; a file
            // with just a line break fails on the header instead.
            if (fault.empty() && lineNumber == 0)
            {
                lineNumber = 1;
                fault = "the file is empty";
            }
            if (!fault.empty())
            {
                replay = sReplay();
                errorMessage = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + fault;
                return Results::InvalidFile;
            }
            if (!replay.hasEnd)
            {
                // Steps count from 0, so a last event of step 40 needs 41 steps for that step to
                // run.
                replay.stepCount = replay.events.empty() ? 0 : replay.events.back().firstFrame + 1;
            }
        }
        catch (const std::bad_alloc&)
        {
            replay = sReplay();
            errorMessage.clear();
            return Results::OutOfMemory;
        }
        return Results::Success;
    }

    cResult LoadReplay(const char* const path, sReplay& replay, std::string& errorMessage)
    {
        replay = sReplay();
        Platform::sFileContents contents;
        if (const cResult result = Platform::ReadFileContents(path, contents, &errorMessage); result.IsFailure())
        {
            return result;
        }
        // This comes before the cast to size_t below, which could cut a huge size short where
        // size_t has 32 bits.
        if (contents.size > kMostReplayFileSize)
        {
            contents.Release();
            errorMessage = std::string(path) + ": the file is bigger than any replay can be (" +
                           std::to_string(kMostReplayFileSize >> 20) + " MiB)";
            return Results::InvalidFile;
        }
        const std::string_view text(static_cast<const char*>(contents.data), static_cast<size_t>(contents.size));
        const cResult result = ParseReplay(text, path, replay, errorMessage);
        // text only points into contents, so they can be released no earlier than this;
        // ParseReplay turns a failed allocation into a result, so the release is reached then too.
        contents.Release();
        return result;
    }
}
