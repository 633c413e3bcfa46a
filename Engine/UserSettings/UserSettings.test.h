#pragma once

namespace tevrak::UserSettings::Internal
{
    // Forgets the outcome of the one load of this process, so tests can run the file again.
    void ResetForTests();
}
