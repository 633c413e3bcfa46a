// The start of a fuzz target that hands its inputs to a reader of files: the process moves into a scratch
// folder of its own first.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tevrak::fuzz::EnterScratchFolder();
    return 0;
}
