#pragma once

#include <Results/Results.h>

struct lua_State;

namespace tevrak::UserSettings
{
    // Reads the settings from the table of the chunk's globals, at the top of the stack.
    using ReadGlobals = cResult (*)(lua_State* luaState);

    // Runs "settings.ini" as Lua source text in a state of its own, within budgets of instructions, time and memory,
    // what it assigns landing in a table of its own that readGlobals then reads. Every failure has been logged: a
    // file that doesn't exist is Results::FileDoesntExist, one that can't be read, loaded or run
    // Results::InvalidFile.
    cResult RunSettingsFile(ReadGlobals readGlobals);
}
