#pragma once

#include <Game/eAction.h>
#include <Input/InputTypes.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tevrak::test
{
    struct sEvent
    {
        eAction action;
        Input::eEvent event;
    };
    // Each step's action events, delivered before it.
    using tScript = std::vector<std::vector<sEvent>>;

    // What each step left: its checksum and its state line.
    struct sPlay
    {
        std::vector<uint64_t> checksums;
        std::vector<std::string> lines;
    };

    // A player who mashes every button: holds, presses and releases at random, restarts now and then. The
    // generator's numbers are the same everywhere, and the script takes only them.
    inline tScript RandomScript(const uint32_t seed, const uint32_t stepCount)
    {
        std::mt19937 random(seed);
        tScript script(stepCount);
        for (std::vector<sEvent>& events : script)
        {
            const uint32_t count = random() % 4;
            for (uint32_t i = 0; i < count; ++i)
            {
                const auto action = static_cast<eAction>(random() % static_cast<uint32_t>(eAction::SwapLayout));
                const auto event = static_cast<Input::eEvent>(random() % 3);
                if (action != eAction::Restart || random() % 50 == 0)
                {
                    events.push_back({action, event});
                }
            }
        }
        return script;
    }
}
