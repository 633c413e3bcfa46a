/*
 * Offers the application's main window functions as one table.
 */
#include "sWindowServices.h"

#include <Application/MainWindow.h>

namespace tevrak
{
    const sWindowServices& GetSystemWindowServices()
    {
        // Static, so the returned reference stays valid after the call.
        static constexpr sWindowServices kServices = {
            Application::IsForegroundWindow,
            Application::CloseMainWindow,
            Application::SetMainWindowTitle,
            Application::IsMainWindowFullScreen,
        };
        return kServices;
    }
}
