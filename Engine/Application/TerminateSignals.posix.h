#pragma once

namespace tevrak::Application
{
    // Turns an interrupt or terminate signal into the close request the window's close button makes, taken
    // by the message pump, so the program shuts down in full whenever the signal comes: before the window
    // exists (the pump closes the window once it runs), during the run, and after SDL has let go of its own
    // signal handlers at shut-down. Called first thing in main(), before SDL installs handlers of its own (it
    // then leaves these in place).
    void CatchTerminateSignals();

    // True when a signal came since the last call; the message pump asks once per message.
    bool TakeTerminateRequest();
}
