// The duel's state is one value: saved and restored, it plays on exactly as it would have; its checksum sees
// every field of it, and only its fields, the same way on every platform.

#include "DuelFixture.h"
#include "RandomScripts.h"

#include <Game/DuelChecksum.h>
#include <Game/DuelStateFields.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        // Replays a script on the fixture's one duel and compares runs step by step. An sPlay
        // gathers one checksum and one printed line for each step, so the same index in both
        // vectors means the same step.
        class cDuelStateTest : public cDuelTest
        {
        protected:
            // Runs the steps from `from` up to `to` as vantrel-sim does, adding what each left to the play.
            void Play(const tScript& script, const uint32_t from, const uint32_t to, sPlay& play)
            {
                // Steps are indices into the whole script, not counts from the start of this call,
                // so a run resumed at 131 reads the events of step 131 again. The range must lie
                // within the script; an empty one, such as 0 to 0, leaves the duel as it is.
                for (uint32_t step = from; step < to; ++step)
                {
                    // The held walks are part of the state and would carry over from the step
                    // before. They are cleared ahead of the events, since clearing them afterwards
                    // would wipe out what this step's events had just set.
                    duel.state.isMoveLeftHeld = false;
                    duel.state.isMoveRightHeld = false;
                    for (const sEvent& event : script[step])
                    {
                        duel.ApplyAction(event.action, event.event);
                    }
                    duel.Step(kPeriod);
                    play.checksums.push_back(GetDuelChecksum(duel.state));
                    // The line is numbered by the steps done, so the state after index 0 prints as
                    // step 1; the failure message below counts the same way.
                    play.lines.push_back(StateLine(step + 1, duel));
                }
            }

            // Plays the script through once, saving the state at each save point; then, for each, restores it
            // and plays the rest again: every step must come out as it did the first time.
            void ExpectRestoredRunsRepeat(const tScript& script, const std::vector<uint32_t>& savePoints)
            {
                // The first run starts from whatever state the caller left and is cut into
                // stretches at the save points. With {0, 1, 131} the first stretch is empty and
                // saves the starting state, the next runs step 0 alone, and the third runs steps 1
                // to 130.
                const auto stepCount = static_cast<uint32_t>(script.size());
                sPlay whole;
                std::vector<sDuelState> saved;
                uint32_t step = 0;
                for (const uint32_t point : savePoints)
                {
                    Play(script, step, point, whole);
                    saved.push_back(duel.state);
                    step = point;
                }
                Play(script, step, stepCount, whole);
                // Makes the indexing below valid and also catches save points out of order: {5, 3}
                // would play 5 steps, then none, then all from 3 on, which gives two too many.
                ASSERT_EQ(whole.checksums.size(), stepCount);

                for (size_t i = 0; i < savePoints.size(); ++i)
                {
                    SCOPED_TRACE("restored at step " + std::to_string(savePoints[i]));
                    // The state alone is put back. Everything else in the duel stays as the
                    // earlier run left it, so a step that leaned on anything outside the state
                    // would show up here as a difference.
                    duel.state = saved[i];
                    sPlay again;
                    Play(script, savePoints[i], stepCount, again);
                    // One early difference usually spreads to the steps after it, so the report
                    // stops at three for each save point.
                    size_t mismatches = 0;
                    for (uint32_t k = 0; k < again.checksums.size() && mismatches < 3; ++k)
                    {
                        // The repeated run's vectors start at the save point while the whole run's
                        // start at 0: restored at 131, k = 0 is compared with index 131 and
                        // reported as step 132.
                        const uint32_t at = savePoints[i] + k;
                        if (again.checksums[k] != whole.checksums[at] || again.lines[k] != whole.lines[at])
                        {
                            ++mismatches;
                            ADD_FAILURE() << "step " << at + 1 << ":\n" << whole.lines[at] << again.lines[k];
                        }
                    }
                }
            }
        };
    }

    TEST_F(cDuelStateTest, TheDemoRestoredAtAnyStepPlaysOnExactlyAsBefore)
    {
        // The demo does the playing here: the 4 * 60 * 60 = 14400 script entries hold no events.
        duel.isDemoMode = true;
        // Rounds end and restart by themselves in this time; the save points fall in hit-stops, windups,
        // finished rounds and on the first step.
        const tScript script(4 * 60 * 60);
        ExpectRestoredRunsRepeat(script, {0, 1, 131, 977, 2500, 6001, 11000});
        // Proves the run was long enough to matter: at least three rounds have ended, so the
        // replays did pass through restarts. The counts are those at the end of the last replay,
        // carried along in the restored state.
        EXPECT_GT(duel.state.playerRoundWins + duel.state.enemyRoundWins, 2);
    }

    TEST_F(cDuelStateTest, RandomPlayRestoredAtAnyStepPlaysOnExactlyAsBefore)
    {
        for (const uint32_t seed : {1u, 7u, 2027u})
        {
            SCOPED_TRACE("seed " + std::to_string(seed));
            // The three seeds share one duel, which still holds the end of the previous seed's
            // play.
            duel.ResetRound();
            // Only seed 7 mixes the demo's play with random events. The flag is assigned for every
            // seed because it isn't part of the state and would otherwise stay on for 2027.
            duel.isDemoMode = seed == 7;
            // The last save point leaves a single step to repeat, the shortest replay there can be
            // of 3000 steps.
            ExpectRestoredRunsRepeat(RandomScript(seed, 3000), {3, 60, 444, 1500, 2999});
        }
    }

    namespace
    {
        // A state in which every field has a value of its own, the queue holding two presses.
        sDuelState BusyState(const cDuel& duel)
        {
            // The braces below fill the fighters by position, so their values follow the order in
            // which the fields are declared; a field inserted in the middle shifts the ones after
            // it.
            sDuelState state;
            state.player = {ePlayerState::Jump, 0.25f, -1.5f, 1.125f, 0.5f, 4, true, 0.05f};
            state.enemy = {eEnemyState::Windup, 0.3f, 1.0f, 0.2f, -0.1f, 0.65f, 9, true, 0.02f, 2};
            state.hitStopTime = 0.04f;
            state.sparkTime = 0.1f;
            state.sparkX = 0.4f;
            state.sparkY = 0.85f;
            state.clock = 12.5f;
            state.playerRoundWins = 3;
            state.enemyRoundWins = 1;
            state.isMoveLeftHeld = true;
            state.isMoveRightHeld = false;
            state.isRestartRequested = false;
            state.demoCooldownTime = -0.3f;
            state.demoRoundOverTime = 1.5f;
            state.demoLastReactedStrike = 1;
            state.demoAttackCount = 17;
            // The presses go in through the input buffer, dodge first, so entry 0 is the dodge and
            // entry 1 the light attack; the queue rows of the field test rely on that order.
            duel.inputBuffer.Push(state.queue, duel.dodgeInput);
            duel.inputBuffer.Push(state.queue, duel.lightAttackInput);
            // Ages the older press, so that the two entries differ in age as well as in input.
            state.queue.entries[0].age = 0.1f;
            return state;
        }

        // Gathers the names in the order the visitor goes through the fields. The values are
        // ignored, so a default state will do.
        std::vector<std::string> FieldNames()
        {
            std::vector<std::string> names;
            const sDuelState state;
            VisitDuelState(state, [&names](const char* const name, const auto&) { names.emplace_back(name); });
            return names;
        }
    }

    // Each row changes one field: the checksum changes, and the comparison names that field alone with both
    // values. The rows cover every field the list has.
    TEST_F(cDuelStateTest, AChangeToAnyOneFieldChangesTheChecksumAndIsNamed)
    {
        const sDuelState busy = BusyState(duel);
        const uint64_t checksum = GetDuelChecksum(busy);
        // Floats are expected with nine significant digits, enough to tell any two apart:
        // 0.2500001f is stored as 0.250000089. Some values catch a lossy route: 16777217 would
        // become 16777216 in a float, 4000000002 doesn't fit a signed 32-bit integer, and -0 must
        // keep its sign. The queue is one field with three rows, for an age, an input and the
        // count.
        const struct
        {
            const char* field;
            void (*change)(sDuelState& state);
            const char* expected;
            const char* actual;
        } kCases[] = {
            {"player.state", [](sDuelState& s) { s.player.state = ePlayerState::Dodge; }, "Jump", "Dodge"},
            {"player.stateTime", [](sDuelState& s) { s.player.stateTime = 0.2500001f; }, "0.25", "0.250000089"},
            {"player.x", [](sDuelState& s) { s.player.x = -1.5000001f; }, "-1.5", "-1.50000012"},
            {"player.jumpHeight", [](sDuelState& s) { s.player.jumpHeight = 0.0f; }, "1.125", "0"},
            {"player.lunge", [](sDuelState& s) { s.player.lunge = -0.5f; }, "0.5", "-0.5"},
            {"player.health", [](sDuelState& s) { s.player.health = 0; }, "4", "0"},
            {"player.isHitResolved", [](sDuelState& s) { s.player.isHitResolved = false; }, "true", "false"},
            {"player.hurtFlashTime", [](sDuelState& s) { s.player.hurtFlashTime = 0.0f; }, "0.0500000007", "0"},
            {"enemy.state", [](sDuelState& s) { s.enemy.state = eEnemyState::Strike; }, "Windup", "Strike"},
            {"enemy.stateTime", [](sDuelState& s) { s.enemy.stateTime = 0.0f; }, "0.300000012", "0"},
            {"enemy.x", [](sDuelState& s) { s.enemy.x = 4.2f; }, "1", "4.19999981"},
            {"enemy.lunge", [](sDuelState& s) { s.enemy.lunge = -0.2f; }, "0.200000003", "-0.200000003"},
            {"enemy.decisionTime", [](sDuelState& s) { s.enemy.decisionTime = -0.0f; }, "-0.100000001", "-0"},
            {"enemy.windupDuration", [](sDuelState& s) { s.enemy.windupDuration = 0.35f; }, "0.649999976",
             "0.349999994"},
            {"enemy.health", [](sDuelState& s) { s.enemy.health = -9; }, "9", "-9"},
            {"enemy.stateFlag", [](sDuelState& s) { s.enemy.stateFlag = false; }, "true", "false"},
            {"enemy.hurtFlashTime", [](sDuelState& s) { s.enemy.hurtFlashTime = 1e-30f; }, "0.0199999996", "1e-30"},
            {"enemy.strikeCount", [](sDuelState& s) { s.enemy.strikeCount = 4000000002u; }, "2", "4000000002"},
            {"hitStopTime", [](sDuelState& s) { s.hitStopTime = -0.04f; }, "0.0399999991", "-0.0399999991"},
            {"sparkTime", [](sDuelState& s) { s.sparkTime = 0.0f; }, "0.100000001", "0"},
            {"sparkX", [](sDuelState& s) { s.sparkX = 0.5f; }, "0.400000006", "0.5"},
            {"sparkY", [](sDuelState& s) { s.sparkY = 0.0f; }, "0.850000024", "0"},
            {"clock", [](sDuelState& s) { s.clock = 12.5000010f; }, "12.5", "12.500001"},
            {"playerRoundWins", [](sDuelState& s) { s.playerRoundWins = 4; }, "3", "4"},
            {"enemyRoundWins", [](sDuelState& s) { s.enemyRoundWins = 1 + (1 << 24); }, "1", "16777217"},
            {"isMoveLeftHeld", [](sDuelState& s) { s.isMoveLeftHeld = false; }, "true", "false"},
            {"isMoveRightHeld", [](sDuelState& s) { s.isMoveRightHeld = true; }, "false", "true"},
            {"isRestartRequested", [](sDuelState& s) { s.isRestartRequested = true; }, "false", "true"},
            {"demoCooldownTime", [](sDuelState& s) { s.demoCooldownTime = -0.32f; }, "-0.300000012", "-0.319999993"},
            {"demoRoundOverTime", [](sDuelState& s) { s.demoRoundOverTime = 2.5f; }, "1.5", "2.5"},
            {"demoLastReactedStrike", [](sDuelState& s) { s.demoLastReactedStrike = -1; }, "1", "-1"},
            {"demoAttackCount", [](sDuelState& s) { s.demoAttackCount = 18; }, "17", "18"},
            {"queue", [](sDuelState& s) { s.queue.entries[1].age = 0.0166666675f; },
             "[Dodge 0.100000001, LightAttack 0]", "[Dodge 0.100000001, LightAttack 0.0166666675]"},
            {"queue", [](sDuelState& s) { s.queue.entries[0].input = 3; },
             "[Dodge 0.100000001, LightAttack 0]", "[Jump 0.100000001, LightAttack 0]"},
            {"queue", [](sDuelState& s) { s.queue.Erase(0); }, "[Dodge 0.100000001, LightAttack 0]",
             "[LightAttack 0]"},
        };
        // Takes each field's name once: neighbouring rows of the same field, as the three for the
        // queue, add a single entry. The rows must therefore stay in the visitor's order, with
        // those of one field together.
        std::vector<std::string> covered;
        for (const auto& testCase : kCases)
        {
            SCOPED_TRACE(std::string(testCase.field) + " to " + testCase.actual);
            // Each row starts from a new copy, so changes don't pile up from row to row.
            sDuelState changed = busy;
            testCase.change(changed);
            EXPECT_NE(GetDuelChecksum(changed), checksum);
            // Has room for every field, the most that can differ at once.
            sFieldDifference differences[kDuelStateFieldCount];
            // An assertion, since the first entry is read below and is filled in only if a
            // difference was found.
            ASSERT_EQ(FindDuelStateDifferences(busy, changed, duel.inputBuffer, differences), 1u);
            EXPECT_STREQ(differences[0].field, testCase.field);
            EXPECT_STREQ(differences[0].expected, testCase.expected);
            EXPECT_STREQ(differences[0].actual, testCase.actual);
            if (covered.empty() || covered.back() != testCase.field)
            {
                covered.emplace_back(testCase.field);
            }
        }
        // Compares order as well as content, so a field added to the visitor without a row here
        // fails the test. The next check ties the constant that sizes the arrays to the same list.
        EXPECT_EQ(covered, FieldNames());
        EXPECT_EQ(FieldNames().size(), kDuelStateFieldCount);
    }

    // The checksum goes by the fields' values: what lies beyond the queue's count, and the padding, are not
    // the state.
    TEST_F(cDuelStateTest, WhatIsNotAFieldLeavesTheChecksumAlone)
    {
        const sDuelState busy = BusyState(duel);
        sDuelState other;
        // Gives the padding and the unused queue entries bytes that a normally built state is
        // unlikely to hold. The cast to void* keeps compilers from warning about raw writes over a
        // class type.
        std::memset(static_cast<void*>(&other), 0xA5, sizeof(other));
        // The fields are copied one by one from here on, because assigning the whole state could
        // carry over the very bytes that are meant to differ.
        other.player = busy.player;
        other.enemy = busy.enemy;
        // The fill has overwritten the count too, and it is used as an index below, so it must be
        // zero first.
        other.queue.count = 0;
        // These members are all floats, so one list of member pointers can hold them.
        for (const auto& field : {&sDuelState::hitStopTime, &sDuelState::sparkTime, &sDuelState::sparkX,
                                  &sDuelState::sparkY, &sDuelState::clock, &sDuelState::demoCooldownTime,
                                  &sDuelState::demoRoundOverTime})
        {
            other.*field = busy.*field;
        }
        other.playerRoundWins = busy.playerRoundWins;
        other.enemyRoundWins = busy.enemyRoundWins;
        other.isMoveLeftHeld = busy.isMoveLeftHeld;
        other.isMoveRightHeld = busy.isMoveRightHeld;
        other.isRestartRequested = busy.isRestartRequested;
        other.demoLastReactedStrike = busy.demoLastReactedStrike;
        other.demoAttackCount = busy.demoAttackCount;
        for (const Input::sInputEntry& entry : busy.queue)
        {
            // The count is both the next free index and the running total: it goes from 0 to 2,
            // and the entries behind keep their fill.
            other.queue.entries[other.queue.count++] = entry;
        }
        EXPECT_EQ(GetDuelChecksum(other), GetDuelChecksum(busy));
        sFieldDifference differences[kDuelStateFieldCount];
        EXPECT_EQ(FindDuelStateDifferences(busy, other, duel.inputBuffer, differences), 0u);
    }

    TEST_F(cDuelStateTest, TheCompactFormReadsBackAndAnythingElseIsRefused)
    {
        const sDuelState busy = BusyState(duel);
        sDuelStateBytes bytes;
        WriteDuelStateBytes(busy, bytes);
        // The fixed part takes 108 bytes and each queued press 5 more, so two presses make 118.
        EXPECT_EQ(bytes.size, 108u + 2 * 5);
        sDuelState read;
        ASSERT_TRUE(ReadDuelStateBytes({bytes.bytes, bytes.size}, read));
        EXPECT_EQ(GetDuelChecksum(read), GetDuelChecksum(busy));
        sFieldDifference differences[kDuelStateFieldCount];
        EXPECT_EQ(FindDuelStateDifferences(busy, read, duel.inputBuffer, differences), 0u);

        // Takes its bytes by value, so each case spoils a copy of its own. The target holds valid
        // values beforehand, and a refused read has to keep them.
        const auto refused = [&](const char* const what, std::vector<uint8_t> changed) {
            SCOPED_TRACE(what);
            sDuelState untouched = BusyState(duel);
            EXPECT_FALSE(ReadDuelStateBytes(changed, untouched));
            EXPECT_EQ(GetDuelChecksum(untouched), GetDuelChecksum(busy)) << "left alone";
        };
        // Only the bytes written are taken, not the whole buffer, so that one byte less or more is
        // a real change of length.
        const std::vector<uint8_t> good(bytes.bytes, bytes.bytes + bytes.size);
        refused("nothing", {});
        refused("a byte short", {good.begin(), good.end() - 1});
        refused("a byte over", [&] { auto b = good; b.push_back(0); return b; }());
        // The player's state is the first byte, and 7 is the first value that names none.
        refused("a player state past the last", [&] { auto b = good; b[0] = 7; return b; }());
        // Byte 21 is the player's isHitResolved: one byte of state, four floats and a four-byte
        // health come before it, 1 + 16 + 4 = 21.
        refused("a bool of 2", [&] { auto b = good; b[21] = 2; return b; }());
        // Byte 107, the last of the fixed part, is the queue's count. Three presses would need 108
        // + 15 = 123 bytes, but only 118 are there.
        refused("a queue longer than its bytes", [&] { auto b = good; b[107] = 3; return b; }());
    }

    // The same state gives the same checksum, and the same checksums the same chain, on every platform this
    // suite runs on (the chain checked against FNV-1a written out by hand).
    TEST_F(cDuelStateTest, TheChecksumIsTheSameOnEveryPlatform)
    {
        // The expected values are fixed numbers, so a change to the field list, its order, a
        // default value or the hashing shows here, even if writer and reader still agree with each
        // other.
        EXPECT_EQ(GetDuelChecksum(sDuelState{}), 0xa9a61f0ea2d84f51u);
        EXPECT_EQ(GetDuelChecksum(BusyState(duel)), 0x889a8699fba535d1u);
        duel.isDemoMode = true;
        // A minute of demo play brings in the simulation's own arithmetic: a float that rounds
        // differently in one step is enough to miss the number below.
        Step(3600);
        EXPECT_EQ(GetDuelChecksum(duel.state), 0x28ee2cb73928a3cfu);
        // Chains the literal rather than the checksum just computed, so this check stands by
        // itself if the simulation's result changes.
        EXPECT_EQ(ChainDuelChecksum(ChainDuelChecksum(kDuelChainStart, 0x28ee2cb73928a3cfu), 1), 0x1f34332af3c23348u);
    }
}
