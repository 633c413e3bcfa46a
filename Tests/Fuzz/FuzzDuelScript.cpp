// vantrel-sim's script parser (ParseScript) on arbitrary text.
#include "FuzzSupport.h"

#include <Game/DuelScript.h>

#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const data, const size_t size)
{
    using namespace tevrak;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<sScriptEvent> events;
    std::string errorMessage;
    const cResult result = ParseScript(text, "fuzz.script", events, errorMessage);
    if (result.IsSuccess())
    {
        for (const sScriptEvent& event : events)
        {
            if (event.lastFrame < event.firstFrame)
            {
                fuzz::Fail("a script event ends before it starts");
            }
        }
    }
    else if (!events.empty() || errorMessage.rfind("fuzz.script:", 0) != 0)
    {
        fuzz::Fail("a refused script left events or a message that doesn't name the file");
    }
    // A message quotes what it names: at most 40 characters, each printable, so a binary file can't garble
    // the terminal.
    const std::string quoted = QuoteScriptText(text);
    for (const char c : quoted)
    {
        if (c < 0x20 || c >= 0x7F)
        {
            fuzz::Fail("a quoted script text holds a character that can't be printed");
        }
    }
    if (quoted.size() > 40 + 5)
    {
        fuzz::Fail("a quoted script text shows more than 40 characters");
    }
    return 0;
}
