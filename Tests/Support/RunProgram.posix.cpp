/*
 * Runs a program through the shell and waits for it, with its output and errors passing through
 * two files in the working folder that are removed once read.
 */
#include "RunProgram.h"

#include "TestSupport.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

namespace tevrak::test
{
    namespace
    {
        // Nothing is special to the shell within single quotes except the quote itself, which is
        // closed, escaped and reopened: it's becomes 'it'\''s'.
        std::string Quoted(const std::string& argument)
        {
            std::string quoted = "'";
            for (const char c : argument)
            {
                quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
            }
            return quoted + "'";
        }
    }

    sProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments)
    {
        std::string command = Quoted(program);
        for (const auto& argument : arguments)
        {
            command += " " + Quoted(argument);
        }
        command += " >program.out 2>program.err";
        const int status = std::system(command.c_str());
        sProgramRun run;
        // The status packs more than the exit code, so it is unpacked first; -1 stands for a shell
        // that did not exit normally.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.output = ReadWholeFile("program.out");
        run.errors = ReadWholeFile("program.err");
        std::filesystem::remove("program.out");
        std::filesystem::remove("program.err");
        return run;
    }
}
