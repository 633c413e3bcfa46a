#pragma once

// What the game's actions report from one frame's look at the keys to the next, when real keys and buttons go
// down and up between two looks: one scenario for the input path of either back end.

#include <Input/InputTypes.h>

#include <functional>
#include <vector>

namespace tevrak::test
{
    // One key or button going down or up.
    struct sStroke
    {
        Input::eKey key;
        bool isDown;
    };

    // Sends the strokes, in order, to the test's window as the system's real input and handles the window's
    // events as the game's message pump does until every one has come; false when that failed.
    using tSendStrokes = std::function<bool(const std::vector<sStroke>&)>;

    // Runs the scenario's cases through the back end's path (J, A, Z and the left mouse button are used);
    // failures are added to the running test.
    void ExpectEveryPressBetweenTwoLooksToReachTheActions(const tSendStrokes& send);
}
