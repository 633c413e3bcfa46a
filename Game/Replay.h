#pragma once

#include "DuelScript.h"
#include "sDuelState.h"

#include <Results/Results.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tevrak
{
    // A replay file: the header line, "# demo" when the demo player played, one "STEP ACTION EVENT" line per
    // action event that reached the duel before simulation step STEP (in the order they arrived), and last
    // "# end STEPS STATE", STATE being the duel-state line after that many steps. Between them, every
    // kStepsBetweenChecks steps and at the end, "# check STEPS CHECKSUM CHAIN BYTES": the checksum of the
    // duel's whole state after that many steps, the chain of the states after every step up to it (both 16
    // hexadecimal digits) and the state's compact form (two hexadecimal digits a byte, DuelChecksum.h). A
    // reader that doesn't know checks takes them for comments; a replay without them is checked by its end
    // line alone. A recording that began from a state other than a new duel's (a loaded one, or one taken over
    // from a replay) has "# start STATE" after the header and the demo line, STATE the compact form as in
    // check lines; it is put in place before the first step, and the steps count from it.
    inline constexpr std::string_view kReplayHeader = "# vantrel replay 1";
    inline constexpr std::string_view kReplayDemoLine = "# demo";
    inline constexpr std::string_view kReplayStartPrefix = "# start ";
    inline constexpr std::string_view kReplayEndPrefix = "# end ";
    inline constexpr std::string_view kReplayCheckPrefix = "# check ";
    inline constexpr uint32_t kStepsBetweenChecks = 60;

    // Six hours of play at 60 steps a second: a recording stops there, and a file that claims more is refused,
    // so a hostile file cannot keep a player busy for days.
    inline constexpr uint32_t kMostReplaySteps = 6 * 60 * 60 * 60;
    // More than six hours of walking and fighting produce; bounds the memory a file can make us take.
    inline constexpr size_t kMostReplayEvents = size_t{1} << 21;
    inline constexpr uint64_t kMostReplayFileSize = uint64_t{256} << 20;

    // The duel's whole state as it was recorded after a step.
    struct sReplayCheck
    {
        uint32_t step = 0;  // steps run before it, at least 1
        uint64_t checksum = 0;
        uint64_t chain = 0;  // from kDuelChainStart, each step's checksum up to this one folded in
        // The compact form, in sReplay::checkBytes.
        size_t offset = 0;
        size_t size = 0;
    };

    struct sReplay
    {
        bool isDemo = false;
        bool hasStart = false;
        sDuelState startState;  // the start line's, when there is one
        std::vector<sScriptEvent> events;  // one step each (firstFrame == lastFrame), in file order
        bool hasEnd = false;
        // From the end line; without one (a run that didn't finish), one past the last event's step.
        uint32_t stepCount = 0;
        std::string finalState;  // the end line's state, without a line break
        std::vector<sReplayCheck> checks;  // by step, each step once
        std::vector<uint8_t> checkBytes;
    };

    // All or nothing: on a fault, replay is left empty and errorMessage names the file, the line and the
    // fault; the result is Results::InvalidFile (Results::OutOfMemory, without a message, if memory runs out).
    cResult ParseReplay(std::string_view text, const char* fileName, sReplay& replay, std::string& errorMessage);

    // Reads the whole file and parses it; a file that can't be read is Results::FileDoesntExist or
    // Results::Failure with the system's reason in errorMessage. Logs nothing.
    cResult LoadReplay(const char* path, sReplay& replay, std::string& errorMessage);
}
