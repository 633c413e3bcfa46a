// The game's entry: one duel for the whole run, started and stopped by the application framework.
#include "GameArguments.h"
#include "cVantrel.h"

#include <Application/RunApplication.h>
#include <Application/StartupArguments.win.h>
#include <Platform/Text.h>
#include <UserOutput/UserOutput.h>

#include <windows.h>
#include <shellapi.h>

#include <new>
#include <string>
#include <vector>

namespace
{
    // The program's arguments in UTF-8, without its name.
    std::vector<std::string> GetArguments()
    {
        std::vector<std::string> arguments;
        int count = 0;
        if (LPWSTR* const wide = CommandLineToArgvW(GetCommandLineW(), &count))
        {
            for (int i = 1; i < count; ++i)
            {
                arguments.push_back(tevrak::Platform::Utf16ToUtf8(reinterpret_cast<const char16_t*>(wide[i])));
            }
            LocalFree(wide);
        }
        return arguments;
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previousInstance*/, LPSTR commandLine, int showCommand)
{
    std::string replayPath;
    // A program without a console tells the user in a message box.
    try
    {
        if (const std::string fault = tevrak::ParseGameArguments(GetArguments(), replayPath); !fault.empty())
        {
            tevrak::UserOutput::ShowMessage("vantrel: %s\n%s", fault.c_str(), tevrak::kGameUsage);
            return 2;
        }
    }
    catch (const std::bad_alloc&)
    {
        tevrak::UserOutput::ShowMessage("vantrel: %s", tevrak::kArgumentsOutOfMemory);
        return 1;
    }
    tevrak::cVantrel game;
    if (!replayPath.empty())
    {
        game.WatchReplay(replayPath.c_str());
    }
    return tevrak::Application::RunApplication(
        game, tevrak::Application::MakeStartupArguments(instance, commandLine, showCommand));
}
