// The framework test program's entry on a system without module instances or show commands.
#include "FrameworkTestProgram.h"

int main(int argc, char** argv)
{
    return tevrak::test::RunFrameworkTestProgram({argv + 1, argv + argc}, {nullptr, "", 0});
}
