#include "DuelRunner.h"

#include <cinttypes>

namespace tevrak::Sim
{
    namespace
    {
        constexpr float kSimulationPeriod = 1.0f / 60.0f;

        // Input names come from a data file: escape them so every line stays valid JSON.
        void WriteJsonString(std::FILE* output, const char* text)
        {
            std::fputc('"', output);
            for (const char* c = text; *c != '\0'; ++c)
            {
                const auto byte = static_cast<unsigned char>(*c);
                if (byte == '"' || byte == '\\')
                {
                    std::fputc('\\', output);
                    std::fputc(byte, output);
                }
                else if (byte < 0x20)
                {
                    std::fprintf(output, "\\u%04x", byte);
                }
                else
                {
                    std::fputc(byte, output);
                }
            }
            std::fputc('"', output);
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
        const sPlayerFighter& player = game.player;
        const sEnemyFighter& enemy = game.enemy;
        std::fprintf(output,
            "{\"step\":%" PRIu64 ","
            "\"player\":{\"state\":\"%s\",\"stateTime\":%.9g,\"x\":%.9g,\"jumpHeight\":%.9g,\"lunge\":%.9g,"
            "\"health\":%" PRId32 ",\"hurtFlashTime\":%.9g},"
            "\"enemy\":{\"state\":\"%s\",\"stateTime\":%.9g,\"x\":%.9g,\"lunge\":%.9g,\"decisionTime\":%.9g,"
            "\"windupDuration\":%.9g,\"health\":%" PRId32 ",\"stateFlag\":%s,\"strikeCount\":%" PRIu32
            ",\"hurtFlashTime\":%.9g},"
            "\"hitStopTime\":%.9g,\"sparkTime\":%.9g,\"playerRoundWins\":%" PRId32 ",\"enemyRoundWins\":%" PRId32
            ",\"queue\":[",
            step, GetStateName(player.state), static_cast<double>(player.stateTime), static_cast<double>(player.x),
            static_cast<double>(player.jumpHeight), static_cast<double>(player.lunge), player.health,
            static_cast<double>(player.hurtFlashTime), GetStateName(enemy.state),
            static_cast<double>(enemy.stateTime), static_cast<double>(enemy.x), static_cast<double>(enemy.lunge),
            static_cast<double>(enemy.decisionTime), static_cast<double>(enemy.windupDuration), enemy.health,
            enemy.stateFlag ? "true" : "false", enemy.strikeCount, static_cast<double>(enemy.hurtFlashTime),
            static_cast<double>(game.hitStopTime), static_cast<double>(game.sparkTime), game.playerRoundWins,
            game.enemyRoundWins);
        bool isFirst = true;
        for (const Input::sInputEntry& entry : game.inputBuffer.GetQueue())
        {
            if (!isFirst)
            {
                std::fputc(',', output);
            }
            isFirst = false;
            WriteJsonString(output, game.inputBuffer.GetInputName(entry.input));
        }
        std::fputs("]}\n", output);
    }
}
