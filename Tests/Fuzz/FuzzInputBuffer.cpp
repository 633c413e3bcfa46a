// The input buffer file loader (cInputBuffer::Load) on arbitrary bytes, then the queue over what it loaded.
#include "FuzzSupport.h"

#include <Input/cInputBuffer.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const data, const size_t size)
{
    using namespace tevrak;
    fuzz::WriteScratchFile("fuzz.inputbuffer", data, size);
    Input::cInputBuffer buffer;
    if (buffer.Load("fuzz.inputbuffer").IsSuccess())
    {
        const auto& inputs = buffer.GetInputs();
        Input::sInputQueue queue;
        if (inputs.empty() || buffer.GetCapacity() == 0)
        {
            fuzz::Fail("an input buffer loaded without inputs or without room");
        }
        for (size_t i = 0; i < inputs.size(); ++i)
        {
            const auto input = static_cast<uint8_t>(i);
            const char* const name = buffer.GetInputName(input);
            // The first input of that name: a name repeated in a file is found at its first place.
            const uint8_t found = buffer.FindInput(name);
            if (found > input || std::strcmp(buffer.GetInputName(found), name) != 0)
            {
                fuzz::Fail("an input's own name doesn't find it");
            }
        }
        for (unsigned press = 0; press <= buffer.GetCapacity(); ++press)
        {
            buffer.Push(queue, static_cast<uint8_t>(press % inputs.size()));
        }
        if (queue.size() > buffer.GetCapacity())
        {
            fuzz::Fail("the queue grew past the capacity the file gives");
        }
        queue.Erase(buffer.FindBest(queue, {}));
        buffer.Age(queue, 0.25f);
        buffer.Age(queue, 1.0e30f);
        queue.Clear();
    }
    fuzz::TrimLog();
    return 0;
}
