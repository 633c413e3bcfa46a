#pragma once

#include "FrameLog.h"
#include "RunMeasurement.h"

#include <string>
#include <vector>

namespace tevrak::bench
{
    // Each runs in a child process of its own, prints one results line and returns the exit code.

    // The real game in demo mode in a real window; with a frame-log path it also keeps what every frame drew.
    int RunEngine(const sRunOptions& options, const std::string& frameLogPath);
    // The logged frames drawn by a renderer without the engine, in one loop on one thread.
    int RunBare(const sRunOptions& options, const sFrameLog& log);
}
