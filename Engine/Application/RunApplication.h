#pragma once

#include <Application/iApplication.h>

namespace tevrak::Application
{
    // The program's entry: starts the application, pumps window messages and renders until the quit
    // message, stops it, and gives the exit code (the application's exitCode, or 1 after a failed start).
    int RunApplication(iApplication& application, const sStartupArguments& arguments);
}
