#pragma once

namespace tevrak
{
    class cDuel;
    class cSoundOutput;

    // Turns what a step of the duel made heard into play requests to the sound output, on the loop thread.
    class cStepSounds
    {
    public:
        // The output must outlive these sounds.
        explicit cStepSounds(cSoundOutput& output) : m_output(output) {}

        // Asks for the sounds the duel made in its last step, each panned to where it happened.
        void Play(const cDuel& duel);

    private:
        cSoundOutput& m_output;
    };
}
