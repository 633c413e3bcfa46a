/*
 * Runs a program through the shell, with its output and errors redirected to two files in the
 * working folder, then reads and removes both. The file names depend only on the process id, so
 * calls within one process must follow one another.
 */
#include "RunProgram.h"

#include "OutputFile.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace tevrak::tools
{
    namespace
    {
        std::string Quoted(const std::string& argument)
        {
            std::string quoted = "'";
            for (const char c : argument)
            {
                // Nothing is special to the shell inside single quotes except the quote itself,
                // which is put in by closing, escaping and reopening: it's becomes 'it'\''s'.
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
        // Named by this process, so that a program run this way can run others in the same folder.
        const std::string outputPath = "program-" + std::to_string(getpid()) + ".out";
        const std::string errorPath = "program-" + std::to_string(getpid()) + ".err";
        command += " >" + outputPath + " 2>" + errorPath;
        // Returns only after the shell has ended, so both files are complete when they are read. A
        // status of -1, for a shell that couldn't be started, also fails WIFEXITED and gives -1.
        const int status = std::system(command.c_str());
        sProgramRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.output = TakeOutputFile(outputPath);
        run.errors = TakeOutputFile(errorPath);
        return run;
    }
}
