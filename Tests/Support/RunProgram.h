#pragma once

#include <ProgramRunner/RunProgram.h>

namespace tevrak::test
{
    // The tests run the programs they check with the runner the tools share.
    using tools::RunProgram;
    using tools::sProgramRun;
}
