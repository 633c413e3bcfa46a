// The frame-data display's text: its numbers are the duel's own, step by step, and the parts of an attack come
// in order with the hit tested in the active step.

#include "DuelFixture.h"

#include <Game/FrameDataText.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        // The fields left at their defaults tell what the line lacked: frameCount stays 0 without
        // a "/COUNT", and part stays empty for a state that has no parts.
        struct sShownFighter
        {
            std::string who;
            std::string state;
            unsigned frame = 0;
            unsigned frameCount = 0;
            std::string part;
            unsigned stop = 0;
        };

        // One fighter's line as the display shows it: "WHO STATE FRAME[/COUNT] [PART] stop N".
        sShownFighter ParseFighter(const std::string& line)
        {
            sShownFighter shown;
            std::istringstream words(line);
            std::string frames;
            // Extraction with >> skips runs of spaces, so the padding of the columns, as in "YOU
            // IDLE", needs no handling.
            words >> shown.who >> shown.state >> frames;
            const size_t slash = frames.find('/');
            // Without a slash, find gives npos and substr takes the whole word. "8/21" gives frame
            // 8 and, below, count 21. A word that doesn't start with a number makes stoul throw.
            shown.frame = static_cast<unsigned>(std::stoul(frames.substr(0, slash)));
            if (slash != std::string::npos)
            {
                shown.frameCount = static_cast<unsigned>(std::stoul(frames.substr(slash + 1)));
            }
            std::string word;
            words >> word;
            // The part is optional and a single word ("start-up" has no space), so any word but
            // "stop" is the part, and "stop" itself must then be read past to reach its number.
            if (word != "stop")
            {
                shown.part = word;
                words >> word;
            }
            words >> shown.stop;
            return shown;
        }

        // Rounds to the nearest step, since a time summed from float periods can end just below a
        // whole one: 0.1333 s is 7.998 steps and must give 8. Zero and negative times give 0, as a
        // negative number would wrap in the unsigned result.
        unsigned Steps(const float seconds)
        {
            return seconds > 0.0f ? static_cast<unsigned>(std::lround(seconds * 60.0f)) : 0u;
        }

        class cFrameDataTest : public cDuelTest
        {
        protected:
            // Writes the text anew from the duel's present state at each call, so call it after
            // the step to be looked at.
            std::vector<std::string> ShownLines() const
            {
                char text[512];
                WriteFrameDataText(text, sizeof(text), duel);
                return SplitLines(text);
            }
        };
    }

    TEST_F(cFrameDataTest, EveryStepShowsTheDuelsOwnNumbersAndAttacksGoStartUpActiveRecovery)
    {
        Place(-1.0f, 0.7f);
        duel.state.enemy.decisionTime = 0.0f;
        // Each entry is the frame at which a part was first seen and the part's name.
        std::vector<std::pair<unsigned, std::string>> lightParts;
        std::vector<std::pair<unsigned, std::string>> strikeParts;
        for (int step = 0; step < 240; ++step)
        {
            if (step == 1 || step == 100)
            {
                Press(eAction::LightAttack);
            }
            Step();
            const std::vector<std::string> lines = ShownLines();
            // An assertion, not an expectation, because the lines are indexed below. The third
            // line is the queue's.
            ASSERT_EQ(lines.size(), 3u);
            const sShownFighter you = ParseFighter(lines[0]);
            const sShownFighter enemy = ParseFighter(lines[1]);
            SCOPED_TRACE(lines[0] + " | " + lines[1]);
            EXPECT_EQ(you.who, "YOU");
            EXPECT_EQ(enemy.who, "ENEMY");
            EXPECT_EQ(you.frame, Steps(duel.state.player.stateTime));
            EXPECT_EQ(enemy.frame, Steps(duel.state.enemy.stateTime));
            // Hit-stop is one time for the whole duel, so both fighters must show the same number.
            EXPECT_EQ(you.stop, Steps(duel.state.hitStopTime));
            EXPECT_EQ(enemy.stop, Steps(duel.state.hitStopTime));
            if (duel.state.player.state == ePlayerState::LightAttack)
            {
                EXPECT_EQ(you.state, "LIGHT");
                EXPECT_EQ(you.frameCount, 21u);
                // Only a change of part adds an entry, so steps in which hit-stop holds the frame
                // don't repeat it.
                if (lightParts.empty() || lightParts.back().second != you.part)
                {
                    lightParts.emplace_back(you.frame, you.part);
                }
            }
            if (duel.state.enemy.state == eEnemyState::Strike)
            {
                EXPECT_EQ(enemy.state, "STRIKE");
                if (strikeParts.empty() || strikeParts.back().second != enemy.part)
                {
                    strikeParts.emplace_back(enemy.frame, enemy.part);
                }
            }
        }
        // The light attack's hit is tested at 0.12 s: in its 8th step, which hit-stop holds when the hit lands.
        const std::vector<std::pair<unsigned, std::string>> attack = {{0, "start-up"}, {8, "active"}, {9, "recovery"}};
        // Guards the begin() + 3 below. A later attack may add more entries, so only the first
        // three are compared.
        ASSERT_GE(lightParts.size(), 3u);
        // Seven steps reach 0.117 s and eight reach 0.133 s, so 0.12 s is passed in the 8th.
        EXPECT_EQ(std::vector(lightParts.begin(), lightParts.begin() + 3), attack);
        // The enemy's strike tests its hit at 0.06 s: in its 4th step.
        const std::vector<std::pair<unsigned, std::string>> strike = {{0, "start-up"}, {4, "active"}, {5, "recovery"}};
        ASSERT_GE(strikeParts.size(), 3u);
        EXPECT_EQ(std::vector(strikeParts.begin(), strikeParts.begin() + 3), strike);
    }

    TEST_F(cFrameDataTest, TheQueueLineNamesThePressesOldestFirstWithTheStepsTheyStayValid)
    {
        EXPECT_EQ(ShownLines().back(), "QUEUE -");
        Press(eAction::Jump);
        Press(eAction::LightAttack);
        duel.state.player.state = ePlayerState::Hurt;  // busy: the presses wait in the queue
        Step(3);
        // The expiry comes from the input buffer, so the test doesn't depend on its value: 0.2 s
        // would be 12 steps, shown as 9 after the three steps above.
        const float jumpExpiry = duel.inputBuffer.GetInputs()[duel.jumpInput].expiry;
        const float lightExpiry = duel.inputBuffer.GetInputs()[duel.lightAttackInput].expiry;
        EXPECT_EQ(ShownLines().back(), "QUEUE Jump " + std::to_string(Steps(jumpExpiry - 3 * kPeriod)) +
                                           " LightAttack " + std::to_string(Steps(lightExpiry - 3 * kPeriod)));
    }

    TEST_F(cFrameDataTest, ATooSmallBufferGetsAZeroTerminatedBeginning)
    {
        // Room for 11 characters and the terminating zero.
        char text[12];
        WriteFrameDataText(text, sizeof(text), duel);
        EXPECT_EQ(std::string(text), "YOU   IDLE ");
        // The buffer still begins with "Y" here, so the zero checked below must come from this
        // call.
        WriteFrameDataText(text, 1, duel);
        EXPECT_EQ(text[0], '\0');
    }
}
