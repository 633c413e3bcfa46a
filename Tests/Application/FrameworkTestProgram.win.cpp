// The framework test program's entry as a Windows GUI program: the module instance and the show command go to
// the framework; the switches are read from the UTF-16 command line, so they reach the program as typed.
#include "FrameworkTestProgram.h"

#include <Application/StartupArguments.win.h>
#include <Platform/Text.h>

#include <shellapi.h>
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previousInstance*/, LPSTR commandLine, int showCommand)
{
    std::vector<std::string> switches;
    int count = 0;
    if (LPWSTR* const arguments = CommandLineToArgvW(GetCommandLineW(), &count))
    {
        for (int i = 1; i < count; ++i)
        {
            switches.push_back(tevrak::Platform::Utf16ToUtf8(reinterpret_cast<const char16_t*>(arguments[i])));
        }
        LocalFree(arguments);
    }
    return tevrak::test::RunFrameworkTestProgram(
        switches, tevrak::Application::MakeStartupArguments(instance, commandLine, showCommand));
}
