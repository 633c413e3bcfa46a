/*
 * Supplies the Windows wording and codes for the shared failure cases; a missing folder and a file
 * used as one give the same code.
 */
#include "AtomicFileTests.h"

#include <windows.h>

using namespace tevrak;

const char* const test::kFailingSystem = "Windows";
const unsigned test::kReplacedFolderError = ERROR_ACCESS_DENIED;
const unsigned test::kMissingFolderError = ERROR_PATH_NOT_FOUND;
const unsigned test::kFileAsFolderError = ERROR_PATH_NOT_FOUND;

unsigned test::cAtomicFileTest::CurrentProcessId()
{
    return static_cast<unsigned>(GetCurrentProcessId());
}
