// The replay file parser (ParseReplay), which vantrel --replay and vantrel-sim --replay use, on arbitrary text.
#include "FuzzSupport.h"

#include <Game/DuelChecksum.h>
#include <Game/Replay.h>

#include <cstdio>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const data, const size_t size)
{
    using namespace tevrak;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sReplay replay;
    std::string errorMessage;
    const cResult result = ParseReplay(text, "fuzz.replay", replay, errorMessage);
    if (result.IsSuccess())
    {
        if (replay.stepCount > kMostReplaySteps || replay.events.size() > kMostReplayEvents)
        {
            fuzz::Fail("a replay longer than the most a file may claim was accepted");
        }
        for (const sScriptEvent& event : replay.events)
        {
            // Replays share the script's event type but use it for single steps, so both frames
            // must be equal. With a stepCount of 100, an event at 100 passes and one at 101
            // doesn't.
            if (event.firstFrame != event.lastFrame || event.firstFrame > replay.stepCount)
            {
                fuzz::Fail("a replay event is not one step, or lies past the replay's end");
            }
        }
        // Starting at 0 makes the first check's step at least 1, and the strict comparison below
        // also refuses two checks of one step.
        uint32_t lastStep = 0;
        for (const sReplayCheck& check : replay.checks)
        {
            sDuelState state;
            // The order of the conditions matters: the range is tested before a pointer into
            // checkBytes is read through, and the state is filled before its checksum is taken.
            // Without an end in the file, stepCount doesn't bound the checks.
            if (check.step <= lastStep || (replay.hasEnd && check.step > replay.stepCount) ||
                check.offset + check.size > replay.checkBytes.size() ||
                !ReadDuelStateBytes({replay.checkBytes.data() + check.offset, check.size}, state) ||
                GetDuelChecksum(state) != check.checksum)
            {
                fuzz::Fail("a check out of order, past the end or whose state isn't its checksum's was accepted");
            }
            // Two numbers of 16 digits and three blanks make 35 characters, 36 with the
            // terminator. The zero padding and the blanks around make only whole fields match:
            // 0x1f is looked for as 000000000000001f.
            char numbers[40];
            std::snprintf(numbers, sizeof(numbers), " %016llx %016llx ",
                          static_cast<unsigned long long>(check.checksum), static_cast<unsigned long long>(check.chain));
            if (text.find(numbers) == std::string_view::npos)
            {
                fuzz::Fail("a check's checksum and chain are not those its line has");
            }
            lastStep = check.step;
        }
    }
    else if (!replay.events.empty() || replay.hasEnd || !replay.checks.empty() ||
             errorMessage.rfind("fuzz.replay:", 0) != 0)
    {
        fuzz::Fail("a refused replay left events, checks or a message that doesn't name the file");
    }
    return 0;
}
