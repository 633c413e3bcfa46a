// A run folder the game cannot write to: a bind made in the Controls menu still takes effect, the failed write
// of the keys file is logged, and the game plays on.

#include "DuelFixture.h"

#include <Support/LockedFolder.posix.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tevrak::test
{
    namespace
    {
        using Input::eKey;

        class cKeysFolderTest : public cGameTest
        {
        protected:
            void Tap(const eKey key)
            {
                keys.Set(key, true);
                game.OnFrameInput();
                keys.Set(key, false);
                game.OnFrameInput();
            }
        };
    }

    TEST_F(cKeysFolderTest, ABindInAFolderThatCannotBeWrittenHoldsForTheRunAndTheFailedWriteIsLogged)
    {
        // The log is open before the folder is locked: its file is there to write on.
        Logging::WriteMessage("Locking the run folder");
        const cLockedFolder locked(std::filesystem::current_path());
        if (!locked.IsLocked())
        {
            GTEST_SKIP() << "this file system lets the folder be written whatever it is told";
        }
        // The fixture's pause key, then Controls, then Light attack (the fixture's C), then U.
        for (const eKey key : {eKey::Digit1, eKey::Up, eKey::Up, eKey::Enter, eKey::Down, eKey::Down, eKey::Enter,
                               eKey::U})
        {
            Tap(key);
        }
        EXPECT_FALSE(std::filesystem::exists("keys.txt"));
        for (const eKey key : {eKey::Backspace, eKey::Backspace, eKey::U})
        {
            Tap(key);
        }
        EXPECT_FALSE(game.IsMenuShown());
        EXPECT_EQ(QueueNames(), std::vector<std::string>{"LightAttack"});
        const std::string log = ReadLog();
        EXPECT_NE(log.find("Bound LightAttack to U\n"), std::string::npos) << log;
        EXPECT_NE(log.find("The controls hold for this run only\n"), std::string::npos) << log;
    }
}
