/*
 * Builds the frame-data text from a duel it only reads. The state names and the duel's frame
 * counts feed one line for each fighter, and the queued presses follow on a last line. Everything
 * goes through one writer that tracks how much of the caller's buffer is used, so a piece that
 * doesn't fit is cut and later ones add nothing.
 */
#include "FrameDataText.h"

#include "DuelTuning.h"
#include "cDuel.h"

#include <cstdarg>
#include <cstdio>

namespace tevrak
{
    namespace
    {
        const char* GetShortName(const ePlayerState state)
        {
            switch (state)
            {
            case ePlayerState::Idle: return "IDLE";
            case ePlayerState::LightAttack: return "LIGHT";
            case ePlayerState::HeavyAttack: return "HEAVY";
            case ePlayerState::Dodge: return "DODGE";
            case ePlayerState::Jump: return "JUMP";
            case ePlayerState::Hurt: return "HURT";
            case ePlayerState::Dead: return "DEAD";
            }
            // Reached only by a value outside the enumerators, which then prints as a blank
            // column.
            return "";
        }

        const char* GetShortName(const eEnemyState state)
        {
            switch (state)
            {
            case eEnemyState::Idle: return "IDLE";
            case eEnemyState::Windup: return "WINDUP";
            case eEnemyState::Strike: return "STRIKE";
            case eEnemyState::Recover: return "RECOVER";
            case eEnemyState::Hurt: return "HURT";
            case eEnemyState::Dead: return "DEAD";
            }
            return "";
        }

        // Appends to a zero-terminated text that never grows past its capacity.
        struct sTextWriter
        {
            char* text;
            size_t capacity;
            size_t size = 0;

            // The format is argument 2 and its values start at 3 because the hidden this pointer
            // counts as argument 1.
            void Append(const char* format, ...) __attribute__((format(printf, 2, 3)))
            {
                if (size + 1 >= capacity)
                {
                    return;
                }
                va_list arguments;
                va_start(arguments, format);
                const int written = std::vsnprintf(text + size, capacity - size, format, arguments);
                va_end(arguments);
                if (written > 0)
                {
                    // vsnprintf returns the length the whole piece needed, not what was stored, so
                    // the sum can pass the capacity and is pulled back to the terminator's index:
                    // with capacity 16 and size 10, a 9-character piece gives 19, which becomes
                    // 15.
                    size += static_cast<size_t>(written);
                    size = size < capacity ? size : capacity - 1;
                }
            }
        };

        void AppendFighter(sTextWriter& writer, const char* who, const char* state, const sStateFrames& frames,
                           const uint32_t hitStopSteps)
        {
            writer.Append("%-6s%-8s%3u", who, state, static_cast<unsigned>(frames.frame));
            if (frames.frameCount > 0)
            {
                writer.Append("/%-3u", static_cast<unsigned>(frames.frameCount));
            }
            else
            {
                // As wide as the slash and the three-wide count, so the next column stays aligned
                // when there is no planned length.
                writer.Append("    ");
            }
            writer.Append(" %-9s stop %u\n", frames.part, static_cast<unsigned>(hitStopSteps));
        }
    }

    void WriteFrameDataText(char* const text, const size_t capacity, const cDuel& duel)
    {
        if (capacity == 0)
        {
            return;
        }
        text[0] = '\0';
        sTextWriter writer{text, capacity};
        const uint32_t hitStopSteps = Duel::ToSteps(duel.state.hitStopTime);
        AppendFighter(writer, "YOU", GetShortName(duel.state.player.state), duel.GetPlayerFrames(), hitStopSteps);
        AppendFighter(writer, "ENEMY", GetShortName(duel.state.enemy.state), duel.GetEnemyFrames(), hitStopSteps);
        writer.Append("QUEUE");
        const auto& queue = duel.state.queue;
        if (queue.empty())
        {
            writer.Append(" -");
        }
        const auto& inputs = duel.inputBuffer.GetInputs();
        for (const Input::sInputEntry& entry : queue)
        {
            // An index past the inputs shows 0 steps left instead of reading beyond the array.
            const float left = entry.input < inputs.size() ? inputs[entry.input].expiry - entry.age : 0.0f;
            writer.Append(" %s %u", duel.inputBuffer.GetInputName(entry.input), static_cast<unsigned>(Duel::ToSteps(left)));
        }
        writer.Append("\n");
    }
}
