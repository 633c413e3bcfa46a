// The save-state reader (ReadStateFileBytes), which loading a slot uses, on arbitrary bytes.
#include "FuzzSupport.h"

#include <Game/DuelChecksum.h>
#include <Game/StateFile.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const data, const size_t size)
{
    using namespace tevrak;
    // Static, so it is one reference for the whole run. Nothing may write to it, since each
    // refused input is judged against it.
    static sDuelState untouched;
    sDuelState state = untouched;
    const eStateFileFault fault = ReadStateFileBytes({data, size}, state);
    if (fault != eStateFileFault::None)
    {
        // Both states are compared in their saved form, so padding inside the struct can't cause a
        // false difference.
        sStateFileBytes before;
        sStateFileBytes after;
        WriteStateFileBytes(untouched, before);
        WriteStateFileBytes(state, after);
        if (after.size != before.size || std::memcmp(after.bytes, before.bytes, after.size) != 0)
        {
            fuzz::Fail("a refused state file changed the state");
        }
        return 0;
    }
    uint64_t checksum = 0;
    // The checksum is the file's last bytes, lowest first: 34 12 and then zeros read as 0x1234.
    // The size test in the condition keeps the subtraction from wrapping; a shorter input leaves 0
    // and is caught by the size check below.
    for (size_t i = 0; i < kStateFileChecksumSize && size >= kStateFileChecksumSize; ++i)
    {
        checksum |= uint64_t{data[size - kStateFileChecksumSize + i]} << (8 * i);
    }
    if (size > kMostStateFileBytes || size < kStateFileHeaderSize + kStateFileChecksumSize ||
        GetDuelChecksum(state) != checksum)
    {
        fuzz::Fail("a state file was accepted whose size or checksum is not a state file's");
    }
    // What was accepted saves and loads again as the same state.
    sStateFileBytes saved;
    WriteStateFileBytes(state, saved);
    sDuelState loaded;
    // Compared with the checksum read from the input, so the second load is tied to the original
    // file and not just to the first load.
    if (ReadStateFileBytes({saved.bytes, saved.size}, loaded) != eStateFileFault::None ||
        GetDuelChecksum(loaded) != checksum)
    {
        fuzz::Fail("an accepted state doesn't save and load again as itself");
    }
    return 0;
}
