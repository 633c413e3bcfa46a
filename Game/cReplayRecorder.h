#pragma once

#include "eAction.h"
#include "sDuelState.h"

#include <Results/Results.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tevrak
{
    class cDuel;

    // Where a recording goes. Write() takes the whole piece or fails (having logged why). TakeBack() keeps only
    // the first size bytes written, for a recording whose last steps were taken back; an output that can't
    // refuses, and the recording stops there.
    class iReplayOutput
    {
    public:
        virtual bool Write(const char* data, size_t size) = 0;
        virtual bool TakeBack(uint64_t) { return false; }

    protected:
        ~iReplayOutput() = default;
    };

    // Writes a replay of the duel as it is played: action events, and the duel's whole state every
    // kStepsBetweenChecks steps and at the end, go into a buffer set aside at start-up, which goes to the output
    // in large pieces (when it fills up, every few seconds of play, and at the end), so recording allocates
    // nothing and writes nothing per event. A failed write stops the recording; what was written before it
    // stays a valid replay, only without its end line.
    class cReplayRecorder
    {
    public:
        static constexpr size_t kBufferSize = 64 * 1024;
        // A crash loses at most this much play: the buffer goes out every five seconds.
        static constexpr uint32_t kStepsBetweenWrites = 5 * 60;
        // How many of the last steps can be taken back.
        static constexpr uint32_t kMostStepsDropped = 10 * 60;

        // Sets the buffer aside and writes the first lines. The output must outlive the recording. A recorder
        // that recorded before starts afresh: its steps count from 0 again.
        cResult Start(iReplayOutput& output, bool isDemo);
        // The same, for a duel that goes on from the given state rather than a new duel's (a loaded state, a
        // replay taken over): the replay starts from it, and playing it puts it in place before the first step.
        cResult StartFrom(iReplayOutput& output, bool isDemo, const sDuelState& state);

        // Before a press of the action reaches the duel; presses that don't change the duel are not kept.
        void RecordPress(const cDuel& duel, eAction action);
        // Around each simulation step: the held movement the step sees, then the count of steps, the state
        // after it folded into the chain (one checksum a step) and, every kStepsBetweenChecks steps, that state.
        void RecordStepStart(const cDuel& duel);
        void RecordStepEnd(const cDuel& duel);
        // Takes the last step back, with everything recorded since the step before it, as if it had never been
        // played: the replay goes on from there. False when the recording doesn't hold that step any more (it
        // stopped, or the step is more than kMostStepsDropped back).
        bool DropLastStep();
        // Writes the end (the duel as it was after the last step) and everything still buffered.
        void Finish(const cDuel& duel);

        bool IsRecording() const { return m_isRecording; }
        uint32_t GetStepCount() const { return m_stepCount; }

    private:
        cResult Begin(iReplayOutput& output, bool isDemo, const sDuelState* startState);
        void AppendEvent(eAction action, const char* event);
        void Append(const char* text, size_t size);
        void WriteOut();
        void WriteEnd(const cDuel& duel);
        void WriteCheck(const sDuelState& state, uint64_t checksum);
        void WriteStart(const sDuelState& state);
        void Stop();
        void MarkStepEnd();

        // What the recording was at the end of a step, to go back to.
        struct sStepMark
        {
            uint64_t size = 0;  // of everything recorded up to it
            uint64_t chain = 0;
            size_t eventCount = 0;
        };

        iReplayOutput* m_output = nullptr;
        std::unique_ptr<char[]> m_buffer;
        size_t m_used = 0;
        uint64_t m_writtenSize = 0;  // given to the output so far
        // The end of step n at n % (kMostStepsDropped + 1), for the last m_droppableSteps steps and the one before.
        std::unique_ptr<sStepMark[]> m_marks;
        uint32_t m_droppableSteps = 0;
        // The duel's state as it was after the last step, kept when a press arrives after it (the press
        // changes the duel at once, but the step it belongs to never runs if the run ends first).
        sDuelState m_stepState;
        bool m_isStepStateKept = false;
        bool m_isRecording = false;
        uint32_t m_stepCount = 0;
        uint64_t m_chain = 0;  // of the states after every step so far
        uint32_t m_stepsSinceWrite = 0;
        size_t m_eventCount = 0;
    };
}
