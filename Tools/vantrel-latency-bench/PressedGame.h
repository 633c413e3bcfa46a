#pragma once

#include "PressRecord.h"

#include <Game/cVantrel.h>

#include <atomic>

namespace tevrak::bench
{
    // The game as it is, telling the record what each frame it submits holds, and asked to quit, as a player
    // would, once the presser is done.
    class cPressedGame final : public cVantrel
    {
    public:
        cPressedGame(cPressRecord& record, const std::atomic<bool>& isPressingDone)
            : m_record(record), m_isPressingDone(isPressingDone)
        {
        }

        void OnSubmitFrame(float systemSeconds, float secondsSinceLastStep) override;

    private:
        // Where the game's camera shows the player's arm, as the frame's box of pixels around it.
        sProbeBox FindArm() const;

        cPressRecord& m_record;
        const std::atomic<bool>& m_isPressingDone;
    };
}
