#pragma once

#include <Results/Results.h>

#include <cstddef>

namespace tevrak::Platform
{
    // Replaces the file at path (or makes it) with the given bytes so that a crash, a lost power supply or a full
    // disk leaves either the old file or the new one whole, never a part of either: the bytes go to a temporary
    // file in the same folder, are flushed to the disk, and the temporary is then renamed over the old file. On
    // any failure the temporary is removed, the old file is left as it was, and one error line in the log names
    // the path and the system's reason.
    cResult WriteFileAtomically(const char* path, const void* bytes, size_t size);
}
