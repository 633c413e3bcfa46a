// Measures what the engine costs on top of the drawing a frame needs: the real game in demo mode against a
// bare renderer that draws the very same frames, each in a process of its own, alternated over several rounds
// because a shared machine is noisy. Run it from a folder that holds the built data/.
#include "BenchPlatform.h"
#include "FrameTimes.h"
#include "Runs.h"

#include <ProgramRunner/RunProgram.h>
#include <Tools/CountArgument.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    using namespace tevrak::bench;
    using tevrak::Tools::ReadCount;

    // Relative, so the file lands in the folder the bench is started from. The recording engine
    // child writes it, the bare child of every round reads it, and Compare removes it after the
    // last round.
    constexpr const char* kFrameLogPath = "frame-bench.frames";

    // With no mode flag the program is the parent that compares; the parent passes a mode flag to
    // make a child. Only the parent uses rounds.
    struct sArguments
    {
        sRunOptions run;
        uint32_t rounds = 5;
        enum class eMode { Compare, Engine, Bare } mode = eMode::Compare;
        std::string frameLogPath;  // the engine child records into it, the bare child reads it
    };

    // A mode flag takes up one entry of argv, any other option two. For "--frames 500 --bare", i
    // is 1 at the name, moves to 2 over the value, and the loop goes on to "--bare" at 3. An
    // option given twice keeps its last value.
    bool ParseArguments(const int argc, char** const argv, sArguments& arguments)
    {
        for (int i = 1; i < argc; ++i)
        {
            const std::string name = argv[i];
            // Null at the last entry, which is fine for a mode flag but ends the parse for an
            // option that needs a value.
            const char* const value = i + 1 < argc ? argv[i + 1] : nullptr;
            uint32_t number = 0;
            if (name == "--engine" || name == "--bare")
            {
                arguments.mode = name == "--engine" ? sArguments::eMode::Engine : sArguments::eMode::Bare;
                continue;
            }
            if (value == nullptr)
            {
                return false;
            }
            ++i;
            if (name == "--log")
            {
                arguments.frameLogPath = value;
            }
            else if (name == "--frames" && ReadCount(value, 10, 1000000, number))
            {
                arguments.run.measuredFrames = number;
            }
            else if (name == "--warm-up" && ReadCount(value, 1, 100000, number))
            {
                arguments.run.warmUpFrames = number;
            }
            else if (name == "--rounds" && ReadCount(value, 1, 1000, number))
            {
                arguments.rounds = number;
            }
            else if (name == "--width" && ReadCount(value, 1, 16384, number))
            {
                // The upper limit of 16384 handed to ReadCount lies below 65535, the most a
                // uint16_t holds, so the cast loses nothing.
                arguments.run.width = static_cast<uint16_t>(number);
            }
            else if (name == "--height" && ReadCount(value, 1, 16384, number))
            {
                arguments.run.height = static_cast<uint16_t>(number);
            }
            else
            {
                // Reached by an unknown name and also by a known one whose number ReadCount turned
                // down, since its && condition then fails too.
                return false;
            }
        }
        return true;
    }

    // One child run; its start-to-first-frame time is measured from here.
    bool RunChild(const std::string& program, const char* const mode, const sArguments& arguments,
                  const std::string& frameLogPath, tResults& results, std::string* rendererLine = nullptr)
    {
        // The child reads these back through ParseArguments, so the names must match the ones
        // there, and the numbers must lie within its limits.
        std::vector<std::string> childArguments = {
            mode,
            "--frames", std::to_string(arguments.run.measuredFrames),
            "--warm-up", std::to_string(arguments.run.warmUpFrames),
            "--width", std::to_string(arguments.run.width),
            "--height", std::to_string(arguments.run.height)};
        // Without --log the child's frameLogPath stays empty, which makes an engine child run
        // without recording.
        if (!frameLogPath.empty())
        {
            childArguments.insert(childArguments.end(), {"--log", frameLogPath});
        }
        // Taken before the process is created, so that process creation and loading count towards
        // the start time.
        const uint64_t startedAt = ReadSharedClockNanoseconds();
        const tevrak::tools::sProgramRun run = tevrak::tools::RunProgram(program, childArguments);
        // Adding 2 to mode in the message skips the two dashes, so "--engine" is printed as
        // "engine".
        if (run.exitCode != 0 || !ParseResults(run.output, results))
        {
            std::fprintf(stderr, "The %s run failed (exit code %d): %s\n", mode + 2, run.exitCode, run.errors.c_str());
            return false;
        }
        // Both times are nanoseconds of the shared clock: a start at 5,000,000,000 and a first
        // frame at 5,250,000,000 give 250 ms.
        results["start_to_first_frame_ms"] = (results["first_frame_at_ns"] - static_cast<double>(startedAt)) / 1e6;
        // The prefix "renderer " is 9 characters long. In "renderer abc" at position 0 the line
        // ends at 12, and 12 - 0 - 9 leaves the 3 characters of the name.
        if (const size_t at = run.output.find("renderer "); rendererLine != nullptr && at != std::string::npos)
        {
            *rendererLine = run.output.substr(at + 9, run.output.find('\n', at) - at - 9);
        }
        return true;
    }

    // Runs that lack the value are left out instead of counting as zero, which would pull the
    // median down.
    double MedianOf(const std::vector<tResults>& runs, const char* const name)
    {
        std::vector<double> values;
        for (const tResults& results : runs)
        {
            if (const auto found = results.find(name); found != results.end())
            {
                values.push_back(found->second);
            }
        }
        return GetMedian(values);
    }

    // Takes its arguments by value because the recorded size replaces the requested one for all
    // later runs.
    int Compare(sArguments arguments)
    {
        const std::string program = GetOwnProgramPath();
        std::fprintf(stderr, "Recording the game's frames for the bare renderer...\n");
        tResults recording;
        // This run only supplies the frames, their size and the draw call count; its timings stay
        // out of the medians, as recording is extra work.
        if (!RunChild(program, "--engine", arguments, kFrameLogPath, recording))
        {
            return 1;
        }
        // The bare renderer draws at the size the game chose.
        arguments.run.width = static_cast<uint16_t>(recording["width"]);
        arguments.run.height = static_cast<uint16_t>(recording["height"]);

        std::vector<tResults> engineRuns;
        std::vector<tResults> bareRuns;
        std::vector<double> ratios;
        std::string renderer = "unknown";
        for (uint32_t round = 1; round <= arguments.rounds; ++round)
        {
            tResults engine;
            tResults bare;
            // Alternating which goes first keeps a drift of the machine from favouring either.
            const bool isEngineFirst = round % 2 == 1;
            // Odd rounds start the engine here, even rounds after the bare run. The two conditions
            // exclude each other, so a round has one engine run.
            if (isEngineFirst && !RunChild(program, "--engine", arguments, "", engine))
            {
                return 1;
            }
            if (!RunChild(program, "--bare", arguments, kFrameLogPath, bare, &renderer))
            {
                return 1;
            }
            if (!isEngineFirst && !RunChild(program, "--engine", arguments, "", engine))
            {
                return 1;
            }
            // Dividing within a round pairs runs made close together, so a slow spell tends to
            // affect both sides: 300 fps against 400 gives 0.75.
            ratios.push_back(engine["fps"] / bare["fps"]);
            std::fprintf(stderr, "Round %u of %u: engine %.1f fps, bare %.1f fps, ratio %.3f\n", round,
                         arguments.rounds, engine["fps"], bare["fps"], ratios.back());
            engineRuns.push_back(engine);
            bareRuns.push_back(bare);
        }
        std::remove(kFrameLogPath);

        std::printf("Frame benchmark: %u x %u, %u frames after %u warm-up frames, medians of %u rounds\n",
                    arguments.run.width, arguments.run.height, arguments.run.measuredFrames,
                    arguments.run.warmUpFrames, arguments.rounds);
        std::printf("Renderer: %s\n", renderer.c_str());
        std::printf("Draw calls a frame, mean of the recorded frames: %.1f\n", recording["draw_calls_per_frame"]);
        std::printf("%-44s %10s %10s\n", "", "engine", "bare");
        // Each name is a key of tResults and must match what the children print, except
        // start_to_first_frame_ms, which RunChild adds.
        const struct
        {
            const char* label;
            const char* name;
        } rows[] = {
            {"frames per second", "fps"},
            {"main thread frame time, median (ms)", "main_median_ms"},
            {"main thread frame time, 99th percentile (ms)", "main_p99_ms"},
            {"main thread frame time, max (ms)", "main_max_ms"},
            {"loop thread frame time, median (ms)", "loop_median_ms"},
            {"loop thread frame time, 99th percentile (ms)", "loop_p99_ms"},
            {"loop thread frame time, max (ms)", "loop_max_ms"},
            {"CPU per frame, whole process (ms)", "process_cpu_ms"},
            {"CPU per frame, main thread (ms)", "main_cpu_ms"},
            {"CPU per frame, loop thread (ms)", "loop_cpu_ms"},
            {"process start to first presented frame (ms)", "start_to_first_frame_ms"},
            {"peak resident memory (MiB)", "peak_rss_mib"},
        };
        for (const auto& row : rows)
        {
            // The bare renderer works on one thread and has no loop thread to report, so its
            // column keeps the dash in these rows.
            const bool isLoopRow = std::strncmp(row.name, "loop_", 5) == 0;
            char bareText[32] = "-";
            if (!isLoopRow)
            {
                std::snprintf(bareText, sizeof(bareText), "%.3f", MedianOf(bareRuns, row.name));
            }
            std::printf("%-44s %10.3f %10s\n", row.label, MedianOf(engineRuns, row.name), bareText);
        }
        // The median of the rounds' own ratios, which can differ from dividing the two fps medians
        // in the table.
        std::printf("engine/bare ratio %.2f\n", GetMedian(ratios));
        return 0;
    }
}

// Exit codes: 2 for arguments that can't be parsed, 1 for a log that can't be read or a failed
// child, 0 after a full comparison; a child otherwise returns its run's own code.
int main(const int argc, char** const argv)
{
    sArguments arguments;
    if (!ParseArguments(argc, argv, arguments))
    {
        std::fprintf(stderr, "usage: vantrel-frame-bench [--frames N] [--warm-up N] [--rounds N]\n"
                             "Run it from a folder that holds the built data/.\n");
        return 2;
    }
    switch (arguments.mode)
    {
    case sArguments::eMode::Engine:
        return tevrak::bench::RunEngine(arguments.run, arguments.frameLogPath);
    case sArguments::eMode::Bare:
    {
        // The whole log is loaded before RunBare begins, so reading the file adds to the child's
        // start time and not to its frame times.
        tevrak::bench::sFrameLog log;
        std::string error;
        if (!tevrak::bench::ReadFrameLog(arguments.frameLogPath, log, error))
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return tevrak::bench::RunBare(arguments.run, log);
    }
    case sArguments::eMode::Compare:
        break;
    }
    return Compare(arguments);
}
