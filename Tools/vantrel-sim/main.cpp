// vantrel-sim: runs the duel without a window or a device, from a script of per-frame action events, and
// prints the duel's state after every simulation step. The same arguments always print the same lines.

#include "BinaryOutput.h"
#include "DuelRunner.h"
#include <Game/DuelScript.h>
#include <Game/Replay.h>
#include <Game/cReplayPlayer.h>

#include <Logging/Logging.h>
#include <Platform/FileContents.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
    // Statuses 1 and 2 each have two meanings: with --replay, 1 is a replay that differs as well
    // as data or a sound track that failed, and 2 is a bad replay as well as bad arguments. The
    // printed message tells them apart.
    constexpr int kExitSuccess = 0;
    constexpr int kExitDataFailure = 1;
    constexpr int kExitUsage = 2;
    constexpr int kExitReplayDiffers = 1;
    constexpr int kExitBadReplay = 2;
    constexpr uint64_t kDefaultFrameCount = 600;
    // Has to equal the period in DuelRunner.cpp: a replay recorded there is stepped again here,
    // and steps of another length would lead to other states.
    constexpr float kSimulationPeriod = 1.0f / 60.0f;

    constexpr const char* kUsage =
        "usage: vantrel-sim [--demo] [--frames N] [--script FILE] [--record FILE] [--wav FILE] [--data DIR]\n"
        "                   [--checksums]\n"
        "       vantrel-sim --replay FILE [--wav FILE] [--data DIR]\n"
        "  --demo          the demo player plays the player's fighter\n"
        "  --frames N      run N frames of one simulation step each (default 600)\n"
        "  --script FILE   action events to deliver, one per line: \"FRAME ACTION EVENT\" or\n"
        "                  \"FIRST-LAST ACTION EVENT\" (frames count from 0; EVENT is Pressed, Released\n"
        "                  or Held); blank lines and lines starting with # are skipped\n"
        "  --record FILE   also write the run as a replay to FILE\n"
        "  --replay FILE   run a replay's steps with its events and check the duel's whole state and the\n"
        "                  chain of every step's state at each of its checks (every 60 steps and at the\n"
        "                  end) and the final state against its end line: exit 0 if all match, 1 naming\n"
        "                  the first checked step that differs and its fields that differ (or the steps\n"
        "                  before it that went another way, or the end line's first field), 2 if the\n"
        "                  file is no valid replay\n"
        "  --wav FILE      also write the run's sound track to FILE: what the game's mixer plays, each sound\n"
        "                  from its step's time (a step is 1/60 s), as a 48 kHz stereo WAV file\n"
        "  --checksums     print each step's number and the checksum of the duel's whole state (16\n"
        "                  hexadecimal digits) in place of its JSON object\n"
        "  --data DIR      the folder that holds InputBuffers/, Input/ and, for --wav, Sounds/ (default: the\n"
        "                  built data)\n"
        "Prints one JSON object per step (with --replay, only the verdict). The engine's log, tevrak.log, is\n"
        "written to the working folder.\n";

    // The paths point into argv and aren't copied. A null path means that the option wasn't given.
    struct sArguments
    {
        bool isDemo = false;
        uint64_t frameCount = kDefaultFrameCount;
        const char* scriptPath = nullptr;
        const char* recordPath = nullptr;
        const char* replayPath = nullptr;
        const char* wavPath = nullptr;
        // Tells an explicit --frames 600 from the default 600, since --replay refuses the first
        // and ignores the second.
        bool isFrameCountGiven = false;
        bool isPrintingChecksums = false;
        const char* dataDirectory = VANTREL_SIM_DATA_DIR;
    };

    // Returns the exit status so that a caller can report a fault and leave in one statement.
    int Usage(const char* fault)
    {
        std::fprintf(stderr, "vantrel-sim: %s\n%s", fault, kUsage);
        return kExitUsage;
    }

    // 0 when the arguments are good, else the exit status.
    int ParseArguments(const int argc, char** const argv, sArguments& arguments)
    {
        for (int i = 1; i < argc; ++i)
        {
            const std::string_view option = argv[i];
            if (option == "--help" || option == "-h")
            {
                // Help is no fault, so it goes to standard output, and -1 tells main to stop with
                // success. Arguments are read in order: a fault before --help is reported instead
                // of the help.
                std::fputs(kUsage, stdout);
                return -1;
            }
            if (option == "--demo")
            {
                arguments.isDemo = true;
                continue;
            }
            if (option == "--checksums")
            {
                arguments.isPrintingChecksums = true;
                continue;
            }
            // Names are checked before a value is taken, which is why the last else below can only
            // mean --data. A new option with a value has to be added both here and in that chain,
            // or its value would end up as the data directory.
            if (option != "--frames" && option != "--script" && option != "--data" && option != "--record" &&
                option != "--replay" && option != "--wav")
            {
                std::string fault = "unknown argument \"" + std::string(option) + "\"";
                return Usage(fault.c_str());
            }
            if (i + 1 >= argc)
            {
                std::string fault = std::string(option) + " needs a value";
                return Usage(fault.c_str());
            }
            // The next argument is taken as it is, even if it looks like an option: "--script
            // --demo" names a file called "--demo". The increment keeps the loop from reading it
            // again.
            const char* const value = argv[++i];
            if (option == "--frames")
            {
                const char* const end = value + std::strlen(value);
                const auto [last, error] = std::from_chars(value, end, arguments.frameCount);
                // The whole text must be digits that fit 64 bits: "" fails the first test, "-5"
                // the second or third, a 30-digit number gives an error, and "12x" stops with last
                // short of end. 0 passes and runs no steps.
                if (value == end || *value < '0' || *value > '9' || error != std::errc() || last != end)
                {
                    std::string fault = "--frames needs a whole number of frames, not \"" + std::string(value) + "\"";
                    return Usage(fault.c_str());
                }
                arguments.isFrameCountGiven = true;
            }
            else if (option == "--script")
            {
                arguments.scriptPath = value;
            }
            else if (option == "--record")
            {
                arguments.recordPath = value;
            }
            else if (option == "--replay")
            {
                arguments.replayPath = value;
            }
            else if (option == "--wav")
            {
                arguments.wavPath = value;
            }
            else
            {
                arguments.dataDirectory = value;
            }
        }
        // Checked after the loop, so the order of the options on the command line doesn't matter.
        if (arguments.replayPath != nullptr && (arguments.isDemo || arguments.isFrameCountGiven ||
                                                arguments.scriptPath != nullptr || arguments.recordPath != nullptr ||
                                                arguments.isPrintingChecksums))
        {
            return Usage("--replay takes only --wav and --data besides: the replay holds the rest");
        }
        return 0;
    }

    // A replay written with the C library, reporting its first failure on standard error.
    class cFileOutput final : public tevrak::iReplayOutput
    {
    public:
        explicit cFileOutput(const char* path) : m_path(path), m_file(std::fopen(path, "wb"))
        {
            // Fail reads m_path, which is set by now because members are initialized in the order
            // they are declared, m_path before m_file.
            if (m_file == nullptr)
            {
                Fail();
            }
        }
        // A copy would hold the same FILE and close it a second time.
        cFileOutput(const cFileOutput&) = delete;
        cFileOutput& operator=(const cFileOutput&) = delete;
        ~cFileOutput()
        {
            // Still open here when main returns early, for instance because the states couldn't be
            // written; after Close the pointer is null.
            if (m_file != nullptr)
            {
                std::fclose(m_file);
            }
        }

        bool IsOpen() const { return m_file != nullptr; }
        bool HasFailed() const { return m_hasFailed; }

        bool Write(const char* const data, const size_t size) override
        {
            // After a failure nothing more is written, so no later data can follow a gap. The test
            // comes first because m_file is null when the file couldn't be opened.
            if (m_hasFailed || std::fwrite(data, 1, size, m_file) != size)
            {
                Fail();
                return false;
            }
            return true;
        }

        // Closes the file; false (reported) if what was written didn't reach it.
        bool Close()
        {
            // Needs an open file, which main makes sure of with IsOpen. Closing flushes the last
            // buffered bytes, so their failure shows up here, and the result also covers writes
            // that failed earlier in the run.
            const int status = std::fclose(m_file);
            m_file = nullptr;
            if (status != 0)
            {
                Fail();
            }
            return !m_hasFailed;
        }

    private:
        void Fail()
        {
            // Reports the first failure alone: errno then still belongs to it, and a long run
            // doesn't repeat the message at each write.
            if (!m_hasFailed)
            {
                std::fprintf(stderr, "vantrel-sim: the replay \"%s\" couldn't be written: %s\n", m_path,
                             std::strerror(errno));
            }
            m_hasFailed = true;
        }

        const char* m_path;
        std::FILE* m_file;
        bool m_hasFailed = false;
    };

    // Runs the replay's steps and prints the verdict.
    int RunReplay(tevrak::cDuel& duel, const char* const path, tevrak::Sim::cSoundTrack* const soundTrack)
    {
        tevrak::sReplay replay;
        std::string message;
        // A failure with an empty message is taken to mean that memory ran out; a fault in the
        // file comes with its own text.
        const tevrak::cResult result = tevrak::LoadReplay(path, replay, message);
        if (result.IsFailure())
        {
            std::fprintf(stderr, "vantrel-sim: %s\n",
                message.empty() ? "there isn't enough memory for the replay" : message.c_str());
            return kExitBadReplay;
        }
        if (!replay.hasEnd)
        {
            std::fprintf(stderr,
                "vantrel-sim: %s: the replay has no end line (the run that recorded it didn't finish), so there "
                "is nothing to check; --script runs its events\n",
                path);
            return kExitBadReplay;
        }
        // Read before the replay is moved into the player below. Mode first, then reset, is the
        // order main uses for a recorded run, so both start out alike.
        duel.isDemoMode = replay.isDemo;
        duel.ResetRound();
        tevrak::cReplayPlayer player;
        if (player.Start(std::move(replay)).IsFailure())
        {
            std::fputs("vantrel-sim: there isn't enough memory for the replay\n", stderr);
            return kExitBadReplay;
        }
        // BeginStep, Step and EndStep have to keep this order, as the player prepares the duel for
        // the step and then looks at its result. The loop ends when BeginStep returns false.
        while (player.BeginStep(duel))
        {
            const tevrak::sStepOutcome outcome = duel.Step(kSimulationPeriod);
            tevrak::LogDuelEvents(outcome);
            player.EndStep(duel);
            if (soundTrack != nullptr)
            {
                soundTrack->AddStep(duel, outcome, false);
            }
        }
        // The track is completed before the verdict: if it can't be written, the run ends with
        // status 1 and no verdict is printed.
        if (soundTrack != nullptr && !soundTrack->Finish())
        {
            return kExitDataFailure;
        }
        const unsigned stepCount = player.GetStepIndex();
        static tevrak::sReplayVerdict verdict;
        if (player.Judge(duel, verdict))
        {
            std::printf("replay matches (%u steps)\n", stepCount);
            return kExitSuccess;
        }
        // Steps count from 1, so 0 is free to mean that no check differed and the difference lies
        // in the replay's end line.
        if (verdict.checkedStep != 0)
        {
            static char checkDifference[8192];
            tevrak::WriteCheckDifference(verdict, checkDifference, sizeof(checkDifference));
            std::printf("replay differs at step %u, the first checked step that differs: %s\n",
                        static_cast<unsigned>(verdict.checkedStep), checkDifference);
            return kExitReplayDiffers;
        }
        const tevrak::sStateDifference& difference = verdict.endDifference;
        // The two values are printed by length, since their data needn't end in a null character.
        std::printf("replay differs after %u steps: %s is %.*s in the replay and %.*s here\n", stepCount,
            difference.field, static_cast<int>(difference.expected.size()), difference.expected.data(),
            static_cast<int>(difference.actual.size()), difference.actual.data());
        return kExitReplayDiffers;
    }

    int ReadScript(const char* path, std::vector<tevrak::sScriptEvent>& events)
    {
        tevrak::Platform::sFileContents contents;
        std::string message;
        if (tevrak::Platform::ReadFileContents(path, contents, &message).IsFailure())
        {
            std::fprintf(stderr, "vantrel-sim: %s\n", message.c_str());
            return kExitUsage;
        }
        // The view points into the contents' memory, so Release has to wait until parsing is done.
        // It comes before the result is looked at so that both outcomes free the memory.
        const std::string_view text(static_cast<const char*>(contents.data), contents.size);
        const tevrak::cResult result = tevrak::ParseScript(text, path, events, message);
        contents.Release();
        if (result.IsFailure())
        {
            std::fprintf(stderr, "vantrel-sim: %s\n",
                message.empty() ? "there isn't enough memory for the script" : message.c_str());
            return kExitUsage;
        }
        return 0;
    }

    // The loaders report into the log; show the user what they wrote there (all but the log's own first
    // line).
    void ReportDataFailure(const char* dataDirectory)
    {
        bool hasReported = false;
        // If the log can't be opened, the first getline fails, nothing is reported and the general
        // message below is printed instead.
        std::ifstream log(tevrak::Logging::kFileName);
        std::string line;
        for (bool isFirst = true; std::getline(log, line); isFirst = false)
        {
            if (!isFirst)
            {
                std::fprintf(stderr, "vantrel-sim: %s\n", line.c_str());
                hasReported = true;
            }
        }
        if (!hasReported)
        {
            std::fprintf(stderr, "vantrel-sim: the duel's data in \"%s\" couldn't be loaded\n", dataDirectory);
        }
    }
}

// Arguments and script are checked first, so a mistake in them gives status 2 before any data is
// loaded. Both modes then share the data and the sound track; a replay branches off to RunReplay,
// while a scripted run goes on to RunDuel and closes its outputs one by one.
int main(int argc, char** argv)
{
    // Has to come before the first output, the help text included.
    tevrak::Sim::SetStandardOutputToBinary();
    sArguments arguments;
    if (const int status = ParseArguments(argc, argv, arguments); status != 0)
    {
        // The negative status is the one for --help.
        return status < 0 ? kExitSuccess : status;
    }
    std::vector<tevrak::sScriptEvent> script;
    if (arguments.scriptPath != nullptr)
    {
        if (const int status = ReadScript(arguments.scriptPath, script); status != 0)
        {
            return status;
        }
    }

    tevrak::Sim::sSimulation simulation;
    tevrak::cDuel& duel = simulation.duel;
    if (tevrak::Sim::LoadInputData(simulation, arguments.dataDirectory).IsFailure())
    {
        ReportDataFailure(arguments.dataDirectory);
        return kExitDataFailure;
    }
    // Static: its mixing block is large for a stack.
    static tevrak::Sim::cSoundTrack soundTrack;
    if (arguments.wavPath != nullptr)
    {
        if (!soundTrack.Start(arguments.wavPath, arguments.dataDirectory))
        {
            ReportDataFailure(arguments.dataDirectory);
            return kExitDataFailure;
        }
        // Set once Start has succeeded; elsewhere a null pointer means that there is no track to
        // add to or finish.
        simulation.soundTrack = &soundTrack;
    }
    if (arguments.replayPath != nullptr)
    {
        // RunReplay finishes the sound track itself, so the code below mustn't run for a replay.
        return RunReplay(duel, arguments.replayPath, simulation.soundTrack);
    }
    duel.isDemoMode = arguments.isDemo;
    duel.ResetRound();
    simulation.isPrintingChecksums = arguments.isPrintingChecksums;

    // Created only for --record, because constructing a cFileOutput already creates or empties the
    // file.
    std::optional<cFileOutput> record;
    if (arguments.recordPath != nullptr)
    {
        record.emplace(arguments.recordPath);
        // Started after the reset and before the first step, so the recording begins with the
        // round. If the file isn't open, its constructor has reported that and the recorder isn't
        // started.
        if (!record->IsOpen() || simulation.recorder.Start(*record, duel.isDemoMode).IsFailure())
        {
            return kExitDataFailure;
        }
    }

    // Buffers 65536 bytes, as a run prints a line per step. setvbuf must precede any other use of
    // the stream, and the buffer is static because standard output is still flushed at exit, after
    // main's locals are gone.
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof(outputBuffer));
    tevrak::Sim::RunDuel(simulation, script, arguments.frameCount, stdout);
    // RunDuel doesn't report failed prints, so they are caught here: fflush finds those in the
    // last buffer, ferror those from earlier in the run.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
    {
        std::fprintf(stderr, "vantrel-sim: the duel's states couldn't be written: %s\n", std::strerror(errno));
        return kExitDataFailure;
    }
    if (record.has_value())
    {
        // Finish comes before Close because it still writes to the file. A run that returns before
        // this leaves a replay without its end, which RunReplay refuses to check.
        simulation.recorder.Finish(duel);
        if (!record->Close())
        {
            return kExitDataFailure;
        }
    }
    // Finishing also mixes the sounds still playing after the last step, so the track can be
    // longer than the run: 600 steps give 10 s plus whatever rings on.
    if (simulation.soundTrack != nullptr && !simulation.soundTrack->Finish())
    {
        return kExitDataFailure;
    }
    return kExitSuccess;
}
