#pragma once

namespace tevrak
{
    class cSoundOutput;
    struct sDuelState;
    struct sStepOutcome;

    // Turns what a step of the duel made heard into play requests to the sound output, on the loop thread.
    class cStepSounds
    {
    public:
        // The output must outlive these sounds.
        explicit cStepSounds(cSoundOutput& output) : m_output(output) {}

        // Asks for the sounds of a step's outcome, each panned to where it happened in the state the step left.
        void Play(const sDuelState& state, const sStepOutcome& outcome);

    private:
        cSoundOutput& m_output;
    };
}
