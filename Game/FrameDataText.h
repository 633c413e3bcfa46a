#pragma once

#include <cstddef>

namespace tevrak
{
    class cDuel;

    // The frame-data display's text: a line for each fighter (its state, the state's step and planned length,
    // the part of it, the hit-stop steps left) and one for the queued presses, oldest first, each with the
    // steps it stays valid. Lines end with '\n'; the text is cut to fit and always zero-terminated. Allocates
    // nothing and changes nothing of the duel.
    void WriteFrameDataText(char* text, size_t capacity, const cDuel& duel);
}
