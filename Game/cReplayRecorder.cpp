/*
 * Records a duel as lines of text, gathered in a fixed buffer and passed on to an iReplayOutput.
 * Begin writes the opening lines; each step then takes its presses, RecordStepStart, the
 * simulation and RecordStepEnd, and Finish adds the end. The text goes through Append, and
 * WriteOut empties the buffer; a failed write leads to Stop, after which further calls record
 * nothing until a new start. While recording, m_writtenSize plus m_used is the length of the whole
 * text, and the marks store that length so that DropLastStep can return to it.
 */
#include "cReplayRecorder.h"

#include "DuelChecksum.h"
#include "DuelState.h"
#include "Replay.h"
#include "cDuel.h"

#include <Logging/Logging.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>

namespace tevrak
{
    namespace
    {
        constexpr char kHexDigits[] = "0123456789abcdef";
        // Taking back 600 steps needs the end of the step before them too, hence 601 marks.
        constexpr uint32_t kMarkCount = cReplayRecorder::kMostStepsDropped + 1;

        // A blank and the value's 16 hexadecimal digits; returns the end.
        char* WriteHex64(char* end, const uint64_t value)
        {
            *end++ = ' ';
            // The highest digit comes first and leading zeros are kept, so the width is fixed:
            // 0x2a becomes fourteen zeros and then 2a.
            for (int shift = 60; shift >= 0; shift -= 4)
            {
                *end++ = kHexDigits[value >> shift & 0xF];
            }
            return end;
        }

        // The state's compact form, two hexadecimal digits a byte; returns the end.
        char* WriteStateHex(char* end, const sDuelState& state)
        {
            sDuelStateBytes bytes;
            WriteDuelStateBytes(state, bytes);
            for (size_t i = 0; i < bytes.size; ++i)
            {
                *end++ = kHexDigits[bytes.bytes[i] >> 4];
                *end++ = kHexDigits[bytes.bytes[i] & 0xF];
            }
            return end;
        }

        // Movement is left out because RecordStepStart writes it as held for each step that sees
        // it.
        bool IsRecorded(const eAction action)
        {
            return action == eAction::LightAttack || action == eAction::HeavyAttack || action == eAction::Dodge ||
                   action == eAction::Jump || action == eAction::Restart;
        }
    }

    cResult cReplayRecorder::Start(iReplayOutput& output, const bool isDemo)
    {
        return Begin(output, isDemo, nullptr);
    }

    cResult cReplayRecorder::StartFrom(iReplayOutput& output, const bool isDemo, const sDuelState& state)
    {
        return Begin(output, isDemo, &state);
    }

    cResult cReplayRecorder::Begin(iReplayOutput& output, const bool isDemo, const sDuelState* const startState)
    {
        // A recorder used before keeps its memory, so only the first start allocates.
        if (m_buffer == nullptr || m_marks == nullptr)
        {
            m_buffer.reset(new (std::nothrow) char[kBufferSize]);
            m_marks.reset(new (std::nothrow) sStepMark[kMarkCount]);
            if (m_buffer == nullptr || m_marks == nullptr)
            {
                Logging::WriteError("There isn't enough memory to record a replay");
                return Results::OutOfMemory;
            }
        }
        m_output = &output;
        m_used = 0;
        m_isStepStateKept = false;
        // Append drops its text unless this is set, so it must come before the opening lines.
        m_isRecording = true;
        m_stepCount = 0;
        // The player starts its chain from the same value; otherwise no chain in the replay would
        // match.
        m_chain = kDuelChainStart;
        m_writtenSize = 0;
        m_droppableSteps = 0;
        m_stepsSinceWrite = 0;
        m_eventCount = 0;
        Append(kReplayHeader.data(), kReplayHeader.size());
        Append("\n", 1);
        if (isDemo)
        {
            Append(kReplayDemoLine.data(), kReplayDemoLine.size());
            Append("\n", 1);
        }
        if (startState != nullptr)
        {
            WriteStart(*startState);
        }
        // Marks the end of step 0, the place DropLastStep returns to when step 1 is taken back.
        MarkStepEnd();
        // MarkStepEnd has counted the opening as a step, but there is none to drop yet.
        m_droppableSteps = 0;
        // Writing at once shows an output that fails right away, and the start then returns
        // Failure.
        WriteOut();
        return m_isRecording ? Results::Success : Results::Failure;
    }

    void cReplayRecorder::RecordPress(const cDuel& duel, const eAction action)
    {
        if (!m_isRecording || !IsRecorded(action))
        {
            return;
        }
        // Only the first press after a step copies the state. By the second, the first has already
        // changed the duel, and the copy would no longer be the state the step left.
        if (!m_isStepStateKept)
        {
            m_stepState = duel.state;
            m_isStepStateKept = true;
        }
        AppendEvent(action, "Pressed");
    }

    void cReplayRecorder::RecordStepStart(const cDuel& duel)
    {
        if (!m_isRecording)
        {
            return;
        }
        if (duel.state.isMoveLeftHeld)
        {
            AppendEvent(eAction::MoveLeft, "Held");
        }
        if (duel.state.isMoveRightHeld)
        {
            AppendEvent(eAction::MoveRight, "Held");
        }
    }

    void cReplayRecorder::RecordStepEnd(const cDuel& duel)
    {
        if (!m_isRecording)
        {
            return;
        }
        // The order matters from here on: the check writes the new count and the new chain, and
        // the mark must include the check's line in its length.
        ++m_stepCount;
        m_isStepStateKept = false;
        const uint64_t checksum = GetDuelChecksum(duel.state);
        m_chain = ChainDuelChecksum(m_chain, checksum);
        if (m_stepCount % kStepsBetweenChecks == 0)
        {
            WriteCheck(duel.state, checksum);
        }
        MarkStepEnd();
        if (m_stepCount == kMostReplaySteps)
        {
            Logging::WriteMessage("The replay has reached the longest a replay may be (%u steps): the rest of this "
                                  "run isn't recorded",
                                  static_cast<unsigned>(kMostReplaySteps));
            // The step just run is already counted and marked, so the replay ends whole, with its
            // end line.
            Finish(duel);
            return;
        }
        // WriteOut sets the count back to 0, also when a full buffer caused it, so the 300 steps
        // run from the last time the buffer went out.
        if (++m_stepsSinceWrite >= kStepsBetweenWrites && m_used > 0)
        {
            WriteOut();
        }
    }

    void cReplayRecorder::MarkStepEnd()
    {
        // The marks form a ring: step 601 takes the slot of step 0. The oldest mark left is then
        // that of step 1, exactly 600 steps back.
        m_marks[m_stepCount % kMarkCount] = {m_writtenSize + m_used, m_chain, m_eventCount};
        if (m_droppableSteps < kMostStepsDropped)
        {
            ++m_droppableSteps;
        }
    }

    // Only the recording goes back; the duel isn't touched here, so the caller has to restore it
    // to match.
    bool cReplayRecorder::DropLastStep()
    {
        if (!m_isRecording || m_droppableSteps == 0)
        {
            return false;
        }
        --m_droppableSteps;
        --m_stepCount;
        m_isStepStateKept = false;
        // The count is already lowered, so dropping step 130 reads the mark of step 129. Presses
        // recorded after step 130 lie beyond that length and go with it.
        const sStepMark& mark = m_marks[m_stepCount % kMarkCount];
        m_chain = mark.chain;
        m_eventCount = mark.eventCount;
        // If the mark lies within the buffer, shortening the buffer is enough: with 1000 bytes
        // written and a mark at 1200, 200 stay buffered. A mark at 900 empties the buffer and has
        // the output cut back to 900.
        if (mark.size >= m_writtenSize)
        {
            m_used = static_cast<size_t>(mark.size - m_writtenSize);
            return true;
        }
        m_used = 0;
        // An output that keeps the default TakeBack refuses here, which ends the recording.
        if (!m_output->TakeBack(mark.size))
        {
            Logging::WriteError("The rest of this run isn't recorded: the replay couldn't take back the steps "
                                "stepped back over");
            Stop();
            return false;
        }
        m_writtenSize = mark.size;
        return true;
    }

    void cReplayRecorder::Finish(const cDuel& duel)
    {
        if (!m_isRecording)
        {
            return;
        }
        WriteEnd(duel);
        WriteOut();
        Stop();
    }

    void cReplayRecorder::AppendEvent(const eAction action, const char* const event)
    {
        if (m_eventCount == kMostReplayEvents)
        {
            // A longer file would be refused: keep what there is, without an end line.
            Logging::WriteMessage("The replay has as many events as a replay may have (%u): the rest of this run "
                                  "isn't recorded",
                                  static_cast<unsigned>(kMostReplayEvents));
            // Must come before Stop, which throws away what is still buffered.
            WriteOut();
            Stop();
            return;
        }
        ++m_eventCount;
        char line[64];
        // The steps run so far are also the index, from 0, of the step the event belongs to. A
        // 32-bit number has at most ten digits, so 16 characters are enough; to_chars adds no
        // final zero, and snprintf writes on from its end.
        char* const numberEnd = std::to_chars(line, line + 16, m_stepCount).ptr;
        const int length = std::snprintf(numberEnd, sizeof(line) - static_cast<size_t>(numberEnd - line), " %s %s\n",
                                         GetActionName(action), event);
        Append(line, static_cast<size_t>(numberEnd - line) + static_cast<size_t>(length));
    }

    void cReplayRecorder::WriteEnd(const cDuel& duel)
    {
        // Presses since the last step have already changed the duel, though their step never ran,
        // so the state kept before the first of them stands for the end.
        const sDuelState& state = m_isStepStateKept ? m_stepState : duel.state;
        // A run that ends on a checked step has its check already.
        if (m_stepCount % kStepsBetweenChecks != 0)
        {
            WriteCheck(state, GetDuelChecksum(state));
        }
        char prefix[32];
        // The prefix, up to ten digits and the blank must all fit in the 32 characters.
        char* const numberEnd =
            std::to_chars(prefix + kReplayEndPrefix.size(), prefix + sizeof(prefix), m_stepCount).ptr;
        std::memcpy(prefix, kReplayEndPrefix.data(), kReplayEndPrefix.size());
        *numberEnd = ' ';
        Append(prefix, static_cast<size_t>(numberEnd + 1 - prefix));
        // The state's text comes in pieces, each passed to Append as it is made, so no buffer for
        // the whole of it is needed here.
        WriteDuelState(
            sTextSink{[](void* const recorder, const char* const text, const size_t size) {
                          static_cast<cReplayRecorder*>(recorder)->Append(text, size);
                      },
                      this},
            m_stepCount, state, duel.inputBuffer);
    }

    // m_chain must already include this state, as the player folds a step in before it compares.
    void cReplayRecorder::WriteCheck(const sDuelState& state, const uint64_t checksum)
    {
        // Room for the prefix, ten digits of step number, two blanks with 16 digits each, a blank,
        // two digits for each state byte and the line's end.
        char line[kReplayCheckPrefix.size() + 10 + 2 * (1 + 16) + 1 + 2 * kMostDuelStateBytes + 1];
        std::memcpy(line, kReplayCheckPrefix.data(), kReplayCheckPrefix.size());
        char* end = std::to_chars(line + kReplayCheckPrefix.size(), line + sizeof(line), m_stepCount).ptr;
        end = WriteHex64(end, checksum);
        end = WriteHex64(end, m_chain);
        *end++ = ' ';
        end = WriteStateHex(end, state);
        *end++ = '\n';
        Append(line, static_cast<size_t>(end - line));
    }

    void cReplayRecorder::WriteStart(const sDuelState& state)
    {
        char line[kReplayStartPrefix.size() + 2 * kMostDuelStateBytes + 1];
        std::memcpy(line, kReplayStartPrefix.data(), kReplayStartPrefix.size());
        char* end = WriteStateHex(line + kReplayStartPrefix.size(), state);
        *end++ = '\n';
        Append(line, static_cast<size_t>(end - line));
    }

    void cReplayRecorder::Append(const char* const text, const size_t size)
    {
        if (!m_isRecording)
        {
            return;
        }
        // m_used never exceeds kBufferSize, so the subtraction can't wrap round.
        if (size > kBufferSize - m_used)
        {
            WriteOut();
            if (!m_isRecording)
            {
                return;
            }
        }
        // The buffer was emptied just above, so a piece larger than all of it can go straight to
        // the output and still keep its place in the text.
        if (size > kBufferSize)
        {
            if (!m_output->Write(text, size))
            {
                Stop();
                return;
            }
            m_writtenSize += size;
            return;
        }
        std::memcpy(m_buffer.get() + m_used, text, size);
        m_used += size;
    }

    void cReplayRecorder::WriteOut()
    {
        m_stepsSinceWrite = 0;
        if (!m_isRecording || m_used == 0)
        {
            return;
        }
        const size_t size = m_used;
        m_used = 0;
        if (!m_output->Write(m_buffer.get(), size))
        {
            Stop();
            return;
        }
        // Only pieces the output accepted count, since the marks are measured against this length.
        m_writtenSize += size;
    }

    // Discards what is buffered but keeps the memory for another start.
    void cReplayRecorder::Stop()
    {
        m_isRecording = false;
        m_used = 0;
    }
}
