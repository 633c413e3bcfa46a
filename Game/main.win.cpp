// The game's entry: one duel for the whole run, started and stopped by the application framework.
#include "cVantrel.h"

#include <Application/RunApplication.h>
#include <Application/StartupArguments.win.h>

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previousInstance*/, LPSTR commandLine, int showCommand)
{
    tevrak::cVantrel game;
    return tevrak::Application::RunApplication(
        game, tevrak::Application::MakeStartupArguments(instance, commandLine, showCommand));
}
