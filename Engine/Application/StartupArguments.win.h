#pragma once

#include <Application/iApplication.h>

#include <windows.h>

namespace tevrak::Application
{
    // The module instance of a Windows program stands behind the engine's opaque sInstance.
    inline sInstance* ToInstance(HINSTANCE instance)
    {
        return reinterpret_cast<sInstance*>(instance);
    }

    inline HINSTANCE ToModuleInstance(sInstance* instance)
    {
        return reinterpret_cast<HINSTANCE>(instance);
    }

    // What a WinMain hands to RunApplication; the previous-instance argument is not kept.
    inline sStartupArguments MakeStartupArguments(HINSTANCE instance, const char* commandLine, int showCommand)
    {
        return {ToInstance(instance), commandLine != nullptr ? commandLine : "", showCommand};
    }
}
