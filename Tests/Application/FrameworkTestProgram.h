#pragma once

#include <Application/iApplication.h>

#include <string>
#include <vector>

namespace tevrak::test
{
    // Runs the framework test program with its switches (the program's name left out) and gives its exit code.
    int RunFrameworkTestProgram(
        const std::vector<std::string>& switches, const Application::sStartupArguments& startupArguments);
}
