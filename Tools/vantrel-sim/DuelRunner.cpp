#include "DuelRunner.h"

#include <Game/DuelState.h>

namespace tevrak::Sim
{
    namespace
    {
        constexpr float kSimulationPeriod = 1.0f / 60.0f;

        void WriteToFile(void* const context, const char* const text, const size_t size)
        {
            std::fwrite(text, 1, size, static_cast<std::FILE*>(context));
        }
    }

    void RunDuel(cVantrel& game, const std::span<const sScriptEvent> script, const uint64_t frameCount,
        std::FILE* const output)
    {
        for (uint64_t frame = 0; frame < frameCount; ++frame)
        {
            game.isMoveLeftHeld = false;
            game.isMoveRightHeld = false;
            for (const sScriptEvent& event : script)
            {
                if (event.firstFrame <= frame && frame <= event.lastFrame)
                {
                    cVantrel::OnAction(static_cast<int32_t>(event.action), event.event, &game);
                }
            }
            if (game.isLayoutSwapRequested)
            {
                game.isLayoutSwapRequested = false;
                game.SwapKeyLayout();
            }
            game.OnSimulationStep(kSimulationPeriod);
            WriteDuelState(output, frame + 1, game);
        }
    }

    void WriteDuelState(std::FILE* const output, const uint64_t step, const cVantrel& game)
    {
        tevrak::WriteDuelState(sTextSink{&WriteToFile, output}, step, game);
    }
}
