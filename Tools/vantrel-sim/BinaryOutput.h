#pragma once

namespace tevrak::Sim
{
    // Makes standard output write its bytes as they are, so that the same duel prints the same bytes on every
    // system (Windows would otherwise turn each "\n" into "\r\n").
    void SetStandardOutputToBinary();
}
