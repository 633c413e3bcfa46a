// Drives the log through one process's whole life, so the tests can see what a fresh run writes,
// including what happens after the log's own exit step.
#include <Logging/Logging.h>

#include <cstdlib>
#include <cstring>

namespace
{
    bool s_writeAfterExitStep = false;

    void WriteAfterExitStep()
    {
        if (s_writeAfterExitStep)
        {
            tevrak::Logging::WriteMessage("late message from exit");
        }
    }

    // Registered before the log's exit step exists, so it runs after that step at program exit. The log is made
    // at the earliest priority open to programs; one earlier still is needed here, as the linkers order two
    // functions of the same priority differently (ELF in link order, mingw-w64 in reverse).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wprio-ctor-dtor"
    __attribute__((constructor(100))) void RegisterEarly()
    {
        std::atexit(&WriteAfterExitStep);
    }
#pragma GCC diagnostic pop
}

int main(int argc, char** argv)
{
    using namespace tevrak;
    const char* scenario = argc > 1 ? argv[1] : "";
    if (std::strcmp(scenario, "basic") == 0)
    {
        Logging::WriteMessage("hello %d", 42);
    }
    else if (std::strcmp(scenario, "reopen") == 0)
    {
        Logging::WriteMessage("before clean-up");
        Logging::CleanUp();
        Logging::WriteMessage("after clean-up");
    }
    else if (std::strcmp(scenario, "after-exit") == 0)
    {
        Logging::WriteMessage("running");
        Logging::CleanUp();
        s_writeAfterExitStep = true;
    }
    else if (std::strcmp(scenario, "initialize-twice") == 0)
    {
        Logging::Initialize();
        Logging::Initialize();
        Logging::CleanUp();
        Logging::Initialize();
    }
    else
    {
        return 2;
    }
    return 0;
}
