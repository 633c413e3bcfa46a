#pragma once

// The framework test program run as a child process on the desktop of the back end, watched from outside.

#include "FrameworkRunLog.h"

#include <Support/DesktopTest.h>

using ApplicationRunTest = tevrak::test::cDesktopTest;
