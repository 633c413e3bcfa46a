#pragma once

namespace tevrak::Platform
{
    // Opaque handle of a top-level window: each back end casts it to its own window type.
    struct sWindow;
}
