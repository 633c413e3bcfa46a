#pragma once

#include <Game/eAction.h>
#include <Input/InputTypes.h>
#include <Results/Results.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tevrak
{
    // One line of a duel script: an action event delivered in every frame from firstFrame to lastFrame.
    struct sScriptEvent
    {
        uint32_t firstFrame = 0;
        uint32_t lastFrame = 0;
        eAction action = eAction::MoveLeft;
        Input::eEvent event = Input::eEvent::Pressed;
    };

    // Quoted for a message, at most 40 characters shown and anything unprintable shown as '?', so that a
    // binary file cannot garble the terminal.
    std::string QuoteScriptText(std::string_view text);

    // The fault of one "FRAME ACTION EVENT" or "FIRST-LAST ACTION EVENT" line, or "" when it is good (then
    // event holds it).
    std::string ParseScriptLine(std::string_view line, sScriptEvent& event);

    // Reads "FRAME ACTION EVENT" and "FIRST-LAST ACTION EVENT" lines (frames count from 0), skipping blank
    // lines and lines that start with '#'. All or nothing: on a bad line, events is left empty and
    // errorMessage names the file, the line and the fault; the result is Results::InvalidFile
    // (Results::OutOfMemory, without a message, if memory runs out).
    cResult ParseScript(std::string_view text, const char* fileName, std::vector<sScriptEvent>& events,
        std::string& errorMessage);
}
