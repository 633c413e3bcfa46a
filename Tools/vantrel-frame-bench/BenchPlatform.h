#pragma once

#include <Application/iApplication.h>

#include <cstdint>
#include <string>

namespace tevrak::bench
{
    // CPU time the calling thread has used, in seconds.
    double ReadThreadCpuSeconds();
    // CPU time of the whole process (every thread, the driver's among them), in seconds.
    double ReadProcessCpuSeconds();
    // The most memory the process has held resident so far, in bytes.
    uint64_t ReadPeakResidentBytes();
    // The full path of this program, to start it again as a child.
    std::string GetOwnProgramPath();
    // Sets a variable of this process's environment, which its children inherit.
    void SetEnvironment(const char* name, const char* value);
    // What the system hands a program that was started the ordinary way, so that the game's window shows.
    Application::sStartupArguments GetStartupArguments();
}
