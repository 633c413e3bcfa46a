// The per-frame input hook against fake window services: foreground test, quit, layout swap, the title and the
// pause menu.

#include "DuelFixture.h"

#include <Game/KeysFile.h>

#include <UserSettings/UserSettings.h>
#include <UserSettings/UserSettings.test.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        using Input::eKey;

        // The game's own main window and another copy's window of the same class; one fake system for the whole
        // test program, since the function table can't capture.
        char s_windowObject;
        char s_otherWindowObject;
        Platform::sWindow* const kWindow = reinterpret_cast<Platform::sWindow*>(&s_windowObject);
        Platform::sWindow* const kOtherWindow = reinterpret_cast<Platform::sWindow*>(&s_otherWindowObject);

        struct sFakeWindowState
        {
            Platform::sWindow* foreground = kWindow;
            bool acceptsTitle = true;
            bool isFullScreen = false;  // the window's own, as F11 leaves it
            std::vector<std::string> calls;  // "close", "title <text>"
            std::vector<uint32_t> titleTimeLimits;
            Platform::sWindow* closedWindow = nullptr;
            bool wasLayoutBAtClose = false;
            cVantrel* game = nullptr;
        };
        sFakeWindowState s_fake;

        const sWindowServices kFakeServices = {
            [](const Platform::sWindow* window) { return window != nullptr && window == s_fake.foreground; },
            [](Platform::sWindow* window) -> cResult {
                s_fake.calls.push_back("close");
                s_fake.closedWindow = window;
                s_fake.wasLayoutBAtClose = s_fake.game->IsLayoutB();
                // The main thread destroys the window before the close returns.
                s_fake.game->mainWindow.store(nullptr);
                return Results::Success;
            },
            [](Platform::sWindow* window, const char* title, uint32_t timeLimit) -> cResult {
                EXPECT_EQ(window, kWindow);
                s_fake.titleTimeLimits.push_back(timeLimit);
                if (!s_fake.acceptsTitle)
                {
                    return Results::TimeOut;
                }
                s_fake.calls.push_back(std::string("title ") + title);
                return Results::Success;
            },
            [] { return s_fake.isFullScreen; },
        };

        const std::string kLayoutA = "Layout A: A/D move, J light, K heavy, L dodge, Space jump";
        const std::string kLayoutB = "Layout B: Left/Right move, Z light, X heavy, C dodge, Up jump";

        std::string Title(int you, int enemy, const std::string& result, const std::string& layout)
        {
            return "title Vantrel  |  You " + std::to_string(you) + " - " + std::to_string(enemy) + " Enemy" +
                   result + "  |  " + layout + "  |  Tab: swap layout  R: restart";
        }

        // The fixture's key-bindings asset binds one letter per action: A MoveLeft, B MoveRight, C LightAttack,
        // ..., G Restart, H SwapLayout, I Quit.
        class cFrameInputTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                s_fake = {};
                s_fake.game = &game;
                game.mainWindow.store(kWindow);
                Logging::CleanUp();
                WriteDuelData("data", kDuelInputs);
                ASSERT_EQ(game.LoadInputData("data"), Results::Success);
                game.GetDuelScreen().GetSession().StartRound();
            }
            void TearDown() override { Logging::CleanUp(); }

            // One frame's input with the key held down, then released in the next frame's input.
            void Tap(eKey key)
            {
                keys.Set(key, true);
                game.OnFrameInput();
                keys.Set(key, false);
            }

            cScopedWorkingDirectory directory;
            cFakeKeyStates keys;
            cVantrel game{keys, kFakeServices};
            cDuel& duel = game.GetDuelScreen().GetSession().ArrangeDuel();
        };
    }

    TEST_F(cFrameInputTest, TheFirstFrameSendsTheStartTitleOnceWithTheShortTimeLimit)
    {
        game.OnFrameInput();
        game.OnFrameInput();
        EXPECT_EQ(s_fake.calls, std::vector<std::string>{Title(0, 0, "", kLayoutA)});
        EXPECT_EQ(s_fake.titleTimeLimits, std::vector<uint32_t>{20});
        EXPECT_FALSE(game.IsTitleDirty());
        EXPECT_EQ("title " + std::string(game.GetTitleText()), Title(0, 0, "", kLayoutA));
    }

    TEST_F(cFrameInputTest, TheTitleShowsTheScoreTheRoundResultAndTheLayout)
    {
        struct sCase
        {
            const char* name;
            ePlayerState player;
            eEnemyState enemy;
            bool isLayoutB;
            std::string expected;
        };
        const sCase cases[] = {
            {"won", ePlayerState::Idle, eEnemyState::Dead, false, Title(3, 12, "  YOU WIN! (R: next round)", kLayoutA)},
            // Only the enemy's state decides a win: the player's is not looked at.
            {"won, player dead too", ePlayerState::Dead, eEnemyState::Dead, true,
                Title(3, 12, "  YOU WIN! (R: next round)", kLayoutB)},
            {"lost", ePlayerState::Dead, eEnemyState::Strike, true, Title(3, 12, "  YOU LOSE (R: try again)", kLayoutB)},
            {"in progress", ePlayerState::Jump, eEnemyState::Hurt, false, Title(3, 12, "", kLayoutA)},
        };
        duel.state.playerRoundWins = 3;
        duel.state.enemyRoundWins = 12;
        for (const sCase& c : cases)
        {
            s_fake.calls.clear();
            duel.state.player.state = c.player;
            duel.state.enemy.state = c.enemy;
            if (game.IsLayoutB() != c.isLayoutB)
            {
                game.SwapKeyLayout();
            }
            game.RefreshTitle();
            game.OnFrameInput();
            EXPECT_EQ(s_fake.calls, std::vector<std::string>{c.expected}) << c.name;
        }
    }

    TEST_F(cFrameInputTest, ATitleThatIsNotDeliveredIsRebuiltAndSentInALaterFrame)
    {
        s_fake.acceptsTitle = false;
        game.OnFrameInput();
        EXPECT_TRUE(game.IsTitleDirty());
        game.mainWindow.store(nullptr);
        game.OnFrameInput();
        EXPECT_TRUE(game.IsTitleDirty());

        // The score changed meanwhile without any new hit marking the title: the retry shows it, on the game's
        // own window even while another copy's window is in front.
        duel.state.playerRoundWins = 1;
        game.mainWindow.store(kWindow);
        s_fake.foreground = kOtherWindow;
        s_fake.acceptsTitle = true;
        game.OnFrameInput();
        EXPECT_FALSE(game.IsTitleDirty());
        EXPECT_EQ(s_fake.calls, std::vector<std::string>{Title(1, 0, "", kLayoutA)});
    }

    TEST_F(cFrameInputTest, KeysCountOnlyWhileTheGamesOwnWindowIsInFrontAndHeldKeysOnlyAfterARelease)
    {
        s_fake.foreground = nullptr;
        keys.Set(eKey::A, true);
        keys.Set(eKey::C, true);
        game.OnFrameInput();
        EXPECT_FALSE(duel.state.isMoveLeftHeld);
        EXPECT_TRUE(duel.state.queue.empty());

        // Back in front with the keys still down: nothing until they have been released.
        s_fake.foreground = kWindow;
        game.OnFrameInput();
        EXPECT_FALSE(duel.state.isMoveLeftHeld);
        EXPECT_TRUE(duel.state.queue.empty());
        keys.Set(eKey::A, false);
        keys.Set(eKey::C, false);
        game.OnFrameInput();
        keys.Set(eKey::A, true);
        keys.Set(eKey::C, true);
        game.OnFrameInput();
        EXPECT_TRUE(duel.state.isMoveLeftHeld);
        EXPECT_EQ(duel.state.queue.size(), 1u);

        // Held movement is cleared at the start of every frame's input, so a window that goes to the back
        // stops the walk: here another copy of the game comes to the front with a window of the same class.
        s_fake.foreground = kOtherWindow;
        game.OnFrameInput();
        EXPECT_FALSE(duel.state.isMoveLeftHeld);

        // Without a main window at all nothing counts either.
        game.mainWindow.store(nullptr);
        s_fake.foreground = kWindow;
        game.OnFrameInput();
        EXPECT_FALSE(duel.state.isMoveLeftHeld);
    }

    TEST_F(cFrameInputTest, QuitClosesTheWindowFirstThenSwapsAndEndsTheLoop)
    {
        game.OnFrameInput();
        s_fake.calls.clear();
        game.exitCode.store(7);
        keys.Set(eKey::I, true);
        keys.Set(eKey::H, true);
        game.OnFrameInput();

        EXPECT_EQ(s_fake.calls, std::vector<std::string>{"close"}) << "the window is gone: no title is sent";
        EXPECT_EQ(s_fake.closedWindow, kWindow);
        EXPECT_FALSE(s_fake.wasLayoutBAtClose) << "the close comes before the swap";
        EXPECT_TRUE(game.IsLayoutB()) << "the rest of the frame's input still runs";
        EXPECT_TRUE(game.IsTitleDirty());
        EXPECT_EQ(game.exitCode.load(), 0);
        EXPECT_TRUE(game.isExiting.load());
        EXPECT_FALSE(game.IsQuitRequested());
    }

    TEST_F(cFrameInputTest, SwapPressesTakeEffectInTheirOwnFrameAndChangeTheTitle)
    {
        game.OnFrameInput();
        s_fake.calls.clear();
        Tap(eKey::H);
        EXPECT_TRUE(game.IsLayoutB());
        EXPECT_FALSE(game.IsLayoutSwapRequested());
        // Two requests before one frame's input are one swap.
        cVantrel::OnAction(static_cast<int32_t>(eAction::SwapLayout), Input::eEvent::Pressed, &game);
        cVantrel::OnAction(static_cast<int32_t>(eAction::SwapLayout), Input::eEvent::Pressed, &game);
        game.OnFrameInput();
        EXPECT_FALSE(game.IsLayoutB());
        EXPECT_EQ(s_fake.calls, (std::vector<std::string>{Title(0, 0, "", kLayoutB), Title(0, 0, "", kLayoutA)}));
        EXPECT_FALSE(game.isExiting.load());
    }

    TEST_F(cFrameInputTest, ARestartPressedInAFrameIsTakenByThatFramesFirstStep)
    {
        duel.state.player.health = 1;
        duel.state.enemy.state = eEnemyState::Dead;
        game.SwapKeyLayout();
        Tap(eKey::G);
        EXPECT_TRUE(duel.state.isRestartRequested);
        game.OnSimulationStep(kPeriod);
        EXPECT_EQ(duel.state.player.health, 5);
        EXPECT_EQ(duel.state.enemy.state, eEnemyState::Idle);
        EXPECT_TRUE(game.IsLayoutB()) << "a new round keeps the layout";
    }

    namespace
    {
        // The fixture's keys pause with 1 and step with 2; the menus' keys are the game's own.
        class cMenuInputTest : public cFrameInputTest
        {
        protected:
            void Pause()
            {
                Tap(eKey::Digit1);
                ASSERT_TRUE(game.IsMenuShown());
            }
            bool IsPaused() const { return game.GetDuelScreen().GetSession().IsPaused(); }
        };
    }

    TEST_F(cMenuInputTest, ThePauseKeyOpensTheMenuOnResumeAndItsItemsResumeRestartOrQuit)
    {
        struct sCase
        {
            const char* name;
            std::vector<eKey> keys;  // tapped one a frame once the menu is open
            bool isMenuShown;
            bool isRestartRequested;
            bool isClosed;
        };
        const sCase cases[] = {
            {"nothing chosen", {}, true, false, false},
            {"Enter on the first item resumes", {eKey::Enter}, false, false, false},
            {"Backspace goes back to the duel", {eKey::Backspace}, false, false, false},
            {"the pause key again", {eKey::Down, eKey::Digit1}, false, false, false},
            {"Down, Enter restarts the round", {eKey::Down, eKey::Enter}, false, true, false},
            {"S, Space restarts the round", {eKey::S, eKey::Space}, false, true, false},
            // The window closes over the menu.
            {"Up from the first item is Quit", {eKey::Up, eKey::Enter}, true, false, true},
            {"Down, W, Down, Down, Down, Down is Quit",
                {eKey::Down, eKey::W, eKey::Down, eKey::Down, eKey::Down, eKey::Down, eKey::Enter}, true, false, true},
            {"a frame step keeps the menu", {eKey::Down, eKey::Digit2}, true, false, false},
            {"Left and Right change nothing here", {eKey::Left, eKey::D, eKey::Enter}, false, false, false},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            cVantrel caseGame{keys, kFakeServices};
            s_fake = {};
            s_fake.game = &caseGame;
            caseGame.mainWindow.store(kWindow);
            ASSERT_EQ(caseGame.LoadInputData("data"), Results::Success);
            cDuelSession& session = caseGame.GetDuelScreen().GetSession();
            session.StartRound();
            // Down for a frame, then up for one.
            const auto tap = [&](eKey key) {
                keys.Set(key, true);
                caseGame.OnFrameInput();
                keys.Set(key, false);
                caseGame.OnFrameInput();
            };
            tap(eKey::Digit1);
            ASSERT_TRUE(caseGame.IsMenuShown());
            EXPECT_EQ(caseGame.GetMenuScreen().GetMenu().GetChosenItem(), eMenuItem::Resume);
            for (const eKey key : c.keys)
            {
                tap(key);
            }
            EXPECT_EQ(caseGame.IsMenuShown(), c.isMenuShown);
            EXPECT_EQ(session.IsPaused(), c.isMenuShown);
            EXPECT_EQ(session.GetDuel().state.isRestartRequested, c.isRestartRequested);
            EXPECT_EQ(std::count(s_fake.calls.begin(), s_fake.calls.end(), "close"), c.isClosed ? 1 : 0);
            EXPECT_TRUE(session.GetDuel().state.queue.empty()) << "a menu key reached the duel";
        }
    }

    TEST_F(cMenuInputTest, TheMenusKeysDoNothingInTheDuel)
    {
        for (const eKey key : {eKey::Up, eKey::Down, eKey::Enter, eKey::Backspace})
        {
            Tap(key);
        }
        game.OnFrameInput();
        EXPECT_FALSE(game.IsMenuShown());
        EXPECT_FALSE(IsPaused());
        EXPECT_TRUE(duel.state.queue.empty());
        EXPECT_EQ(std::count(s_fake.calls.begin(), s_fake.calls.end(), "close"), 0);
    }

    TEST_F(cMenuInputTest, AKeyHeldAcrossResumeStrikesOnlyOnceReleasedAndPressedAgain)
    {
        ASSERT_NO_FATAL_FAILURE(Pause());
        // C is the fixture's light attack: held while the menu resumes, it must not strike.
        keys.Set(eKey::C, true);
        game.OnFrameInput();
        Tap(eKey::Enter);
        ASSERT_FALSE(game.IsMenuShown());
        for (int frame = 0; frame < 3; ++frame)
        {
            game.OnFrameInput();
        }
        EXPECT_TRUE(duel.state.queue.empty());
        keys.Set(eKey::C, false);
        game.OnFrameInput();
        Tap(eKey::C);
        EXPECT_EQ(duel.state.queue.size(), 1u);
    }

    TEST_F(cMenuInputTest, AKeyHeldWhileTheMenuOpensChoosesNothing)
    {
        // Enter held through the pause: the menu opens on Resume and stays until Enter is pressed anew.
        keys.Set(eKey::Enter, true);
        ASSERT_NO_FATAL_FAILURE(Pause());
        keys.Set(eKey::Enter, true);
        game.OnFrameInput();
        game.OnFrameInput();
        EXPECT_TRUE(game.IsMenuShown());
        keys.Set(eKey::Enter, false);
        game.OnFrameInput();
        Tap(eKey::Enter);
        EXPECT_FALSE(game.IsMenuShown());
    }

    TEST_F(cMenuInputTest, TheOptionsTakeEffectAtOnceAndEachChangeIsLoggedOnce)
    {
        ASSERT_NO_FATAL_FAILURE(Pause());
        const auto tap = [&](eKey key) {
            Tap(key);
            game.OnFrameInput();
        };
        for (const eKey key : {eKey::Down, eKey::Down, eKey::Enter})
        {
            tap(key);
        }
        ASSERT_EQ(game.GetMenuScreen().GetMenu().GetChosenItem(), eMenuItem::Sound);
        // Sound off and on again; volume down three steps and back up one; full screen and vertical sync on; the
        // cap up to 60; the frame data on.
        for (const eKey key : {eKey::Enter, eKey::Right, eKey::Down, eKey::Left, eKey::A, eKey::Left, eKey::Right,
                               eKey::Down, eKey::Right, eKey::Down, eKey::Enter, eKey::Down, eKey::Right, eKey::D,
                               eKey::Down, eKey::Enter})
        {
            tap(key);
        }
        // Both are the main thread's to carry out.
        EXPECT_EQ(game.displayRequests.load(),
                  Application::DisplayRequests::FullScreenOn | Application::DisplayRequests::VsyncOn);
        EXPECT_EQ(game.maxFrameRate, 60);
        EXPECT_TRUE(game.GetDuelScreen().GetSession().IsFrameDataShown());
        EXPECT_TRUE(game.IsMenuShown());
        const std::string log = ReadLog();
        for (const char* const line :
             {"Set sound to false\n", "Set sound to true\n", "Set soundVolume to 90\n", "Set soundVolume to 80\n",
              "Set soundVolume to 70\n", "Set fullscreen to true\n", "Set vsync to true\n", "Set maxFrameRate to 30\n",
              "Set maxFrameRate to 60\n", "Set frameData to true\n"})
        {
            EXPECT_NE(log.find(line), std::string::npos) << line << log;
        }
        size_t volumeLines = 0;
        for (size_t at = log.find("Set soundVolume"); at != std::string::npos; at = log.find("Set soundVolume", at + 1))
        {
            ++volumeLines;
        }
        EXPECT_EQ(volumeLines, 4u) << "one line a change";

        // Reset to defaults puts back each option that differs from its default, and says so.
        tap(eKey::Down);
        tap(eKey::Enter);
        EXPECT_EQ(game.maxFrameRate, 0);
        EXPECT_FALSE(game.GetDuelScreen().GetSession().IsFrameDataShown());
        EXPECT_EQ(game.displayRequests.load(),
                  Application::DisplayRequests::FullScreenOff | Application::DisplayRequests::VsyncOff);
        const std::string resetLog = ReadLog();
        for (const char* const line : {"Set soundVolume to 100\n", "Set fullscreen to false\n", "Set vsync to false\n",
                                       "Set maxFrameRate to off\n", "Set frameData to false\n"})
        {
            EXPECT_NE(resetLog.find(line), std::string::npos) << line << resetLog;
        }
        tap(eKey::Up);
        tap(eKey::Up);
        tap(eKey::Right);

        // Backspace goes up to the pause menu, on Options; reopened, the menu shows the options as they are.
        tap(eKey::Backspace);
        EXPECT_EQ(game.GetMenuScreen().GetMenu().GetChosenItem(), eMenuItem::Options);
        tap(eKey::Digit1);
        tap(eKey::Digit1);
        EXPECT_EQ(game.GetMenuScreen().GetMenu().GetOptions().maxFrameRate, 30);
        EXPECT_FALSE(game.GetMenuScreen().GetMenu().GetOptions().isFrameDataShown);
    }

    TEST_F(cMenuInputTest, ARebindTakesEffectAtOnceIsLoggedOnceKeptInTheKeysFileAndReadAtTheNextStart)
    {
        WriteWholeFile(kKeysFileName, "# mine\n");
        game.LoadPlayerControls();
        ASSERT_NO_FATAL_FAILURE(Pause());
        const auto tap = [&](eKey key) {
            Tap(key);
            game.OnFrameInput();
        };
        // Controls, then Light attack (the fixture's C).
        for (const eKey key : {eKey::Up, eKey::Up, eKey::Enter, eKey::Down, eKey::Down, eKey::Enter})
        {
            tap(key);
        }
        const cMenuScreen& menu = game.GetMenuScreen();
        ASSERT_TRUE(menu.IsWaitingForBinding());
        // Refused: restart's key, and the pause key that is Pause's only one; neither resumes nor restarts.
        tap(eKey::G);
        EXPECT_STREQ(menu.GetNoticeText(), "G can't be taken");
        tap(eKey::Enter);
        tap(eKey::Digit1);
        EXPECT_STREQ(menu.GetNoticeText(), "Digit1 is Pause's only key");
        EXPECT_TRUE(game.IsMenuShown());
        // Backspace cancels the wait and stays on the page.
        tap(eKey::Enter);
        tap(eKey::Backspace);
        EXPECT_FALSE(menu.IsWaitingForBinding());
        EXPECT_EQ(menu.GetMenu().GetChosenItem(), eMenuItem::BindLightAttack);

        // U, pressed and held: bound at once, but it strikes only once released and pressed again.
        tap(eKey::Enter);
        keys.Set(eKey::U, true);
        game.OnFrameInput();
        EXPECT_STREQ(menu.GetNoticeText(), "U is Light attack's now");
        EXPECT_FALSE(menu.IsWaitingForBinding());
        tap(eKey::Backspace);
        tap(eKey::Backspace);
        ASSERT_FALSE(game.IsMenuShown());
        game.OnFrameInput();
        EXPECT_TRUE(duel.state.queue.empty());
        keys.Set(eKey::U, false);
        game.OnFrameInput();
        tap(eKey::C);
        EXPECT_TRUE(duel.state.queue.empty()) << "the old key still strikes";
        tap(eKey::U);
        EXPECT_EQ(duel.state.queue.size(), 1u);

        const std::string log = ReadLog();
        EXPECT_EQ(log.find("Bound LightAttack to U\n"), log.rfind("Bound LightAttack to U\n")) << log;
        EXPECT_NE(log.find("Bound LightAttack to U\n"), std::string::npos) << log;
        EXPECT_NE(log.find("Wrote the controls to keys.txt\n"), std::string::npos) << log;
        // Only the changed action's line is added to the player's file.
        EXPECT_EQ(ReadWholeFile(kKeysFileName), "# mine\nLightAttack = U ;\n");

        // The next start reads the file: U strikes there too and C does not.
        cVantrel next{keys, kFakeServices};
        s_fake.game = &next;
        next.mainWindow.store(kWindow);
        ASSERT_EQ(next.LoadInputData("data"), Results::Success);
        next.LoadPlayerControls();
        cDuel& nextDuel = next.GetDuelScreen().GetSession().ArrangeDuel();
        next.GetDuelScreen().GetSession().StartRound();
        next.OnFrameInput();
        for (const eKey key : {eKey::C, eKey::U})
        {
            keys.Set(key, true);
            next.OnFrameInput();
            keys.Set(key, false);
            next.OnFrameInput();
        }
        EXPECT_EQ(nextDuel.state.queue.size(), 1u);
        EXPECT_NE(ReadLog().find("Read the controls from keys.txt\n"), std::string::npos);
        s_fake.game = &game;
    }

    TEST_F(cMenuInputTest, AKeysFileThatIsAFolderIsLoggedLeavesTheDefaultsAndIsNeverWritten)
    {
        std::filesystem::create_directory(kKeysFileName);
        game.LoadPlayerControls();
        ASSERT_NO_FATAL_FAILURE(Pause());
        for (const eKey key : {eKey::Up, eKey::Up, eKey::Enter, eKey::Down, eKey::Down, eKey::Enter, eKey::U})
        {
            Tap(key);
            game.OnFrameInput();
        }
        const std::string log = ReadLog();
        EXPECT_NE(log.find("The keys file couldn't be read, so the controls are the defaults"), std::string::npos)
            << log;
        EXPECT_NE(log.find("Bound LightAttack to U\n"), std::string::npos) << log;
        EXPECT_NE(log.find("keys.txt wasn't written, as it couldn't be read"), std::string::npos) << log;
        EXPECT_TRUE(std::filesystem::is_directory(kKeysFileName));
    }

    TEST_F(cMenuInputTest, ThePointerChoosesTheItemUnderItTheLeftButtonChoosesItAndTheRightStepsAValueDown)
    {
        const cMenu& menu = game.GetMenuScreen().GetMenu();
        // The middle of row n of the items, right of the duel.
        const auto pointAtRow = [&](int row) {
            keys.pointer = {0.6f, (1.0f - (0.26f - 0.09f * static_cast<float>(row) - 0.035f)) / 2.0f, true};
            game.OnFrameInput();
        };
        // Resting over Quit as the menu opens, the pointer chooses nothing until it moves.
        pointAtRow(4);
        ASSERT_NO_FATAL_FAILURE(Pause());
        game.OnFrameInput();
        EXPECT_EQ(menu.GetChosenItem(), eMenuItem::Resume);
        pointAtRow(3);
        pointAtRow(4);
        EXPECT_EQ(menu.GetChosenItem(), eMenuItem::Quit);
        // A still pointer leaves the keys to walk.
        Tap(eKey::Up);
        game.OnFrameInput();
        EXPECT_EQ(menu.GetChosenItem(), eMenuItem::Controls);
        // Over no item (left of the menu, below it) nothing is chosen, nor clicked.
        keys.pointer = {0.3f, 0.475f, true};
        Tap(eKey::MouseLeft);
        keys.pointer = {0.6f, 0.95f, true};
        Tap(eKey::MouseLeft);
        game.OnFrameInput();
        EXPECT_EQ(menu.GetChosenItem(), eMenuItem::Controls);
        EXPECT_TRUE(game.IsMenuShown());

        pointAtRow(2);
        Tap(eKey::MouseLeft);
        game.OnFrameInput();
        ASSERT_EQ(menu.GetChosenItem(), eMenuItem::Sound);
        pointAtRow(1);
        Tap(eKey::MouseRight);
        game.OnFrameInput();
        EXPECT_EQ(menu.GetOptions().soundVolume, 90);
        Tap(eKey::MouseLeft);
        game.OnFrameInput();
        EXPECT_EQ(menu.GetOptions().soundVolume, 100);
        EXPECT_TRUE(duel.state.queue.empty()) << "the clicks reached the duel";
    }

    TEST_F(cMenuInputTest, LeavingTheMenusSavesTheChangedOptionsInTheSettingsFileOnce)
    {
        WriteWholeFile(UserSettings::kFileName, "-- mine\nsoundVolume = 100\n");
        UserSettings::Internal::ResetForTests();
        const auto visit = [&](const std::vector<eKey>& taps) {
            ASSERT_NO_FATAL_FAILURE(Pause());
            game.OnFrameInput();
            for (const eKey key : taps)
            {
                Tap(key);
                game.OnFrameInput();
            }
            Tap(eKey::Digit1);
            game.OnFrameInput();
            ASSERT_FALSE(game.IsMenuShown());
        };
        // Into the options, the volume down twice, then the frame data on and off again: only the volume differs.
        visit({eKey::Down, eKey::Down, eKey::Enter, eKey::Down, eKey::Left, eKey::Left, eKey::Down, eKey::Down,
               eKey::Down, eKey::Down, eKey::Enter, eKey::Enter});
        EXPECT_EQ(ReadWholeFile(UserSettings::kFileName), "-- mine\nsoundVolume = 80\n");
        visit({});
        visit({eKey::Down, eKey::Down, eKey::Enter, eKey::Up, eKey::Up, eKey::Up, eKey::Enter});
        EXPECT_EQ(ReadWholeFile(UserSettings::kFileName), "-- mine\nsoundVolume = 80\nframeData = true\n");
        Logging::CleanUp();
        const std::vector<std::string> lines = SplitLines(ReadWholeFile(Logging::kFileName));
        EXPECT_TRUE(ContainsInOrder(lines, {"Saved soundVolume = 80 in the user settings file \"settings.ini\"",
                                            "Saved frameData = true in the user settings file \"settings.ini\""}));
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.starts_with("Saved "); }),
                  2)
            << "a visit that changed nothing writes nothing";
        UserSettings::Internal::ResetForTests();
    }

    TEST_F(cMenuInputTest, TheFullScreenItemShowsTheWindowAsF11LeftItAndOnlyThePlayersChoiceIsSaved)
    {
        WriteWholeFile(UserSettings::kFileName, "-- mine\n");
        UserSettings::Internal::ResetForTests();
        const auto visitOptions = [&](const std::vector<eKey>& taps) {
            game.displayRequests.store(0);
            ASSERT_NO_FATAL_FAILURE(Pause());
            game.OnFrameInput();
            for (const eKey key : {eKey::Down, eKey::Down, eKey::Enter})
            {
                Tap(key);
                game.OnFrameInput();
            }
            ASSERT_EQ(game.GetMenuScreen().GetMenu().GetChosenItem(), eMenuItem::Sound);
            for (const eKey key : taps)
            {
                Tap(key);
                game.OnFrameInput();
            }
        };
        const auto resume = [&] {
            Tap(eKey::Digit1);
            game.OnFrameInput();
            ASSERT_FALSE(game.IsMenuShown());
        };
        const auto isFullScreenShown = [&] { return game.GetMenuScreen().GetMenu().GetOptions().isFullScreen; };

        // F11 took the window full screen: the menus say so, and changing another option asks nothing of it.
        s_fake.isFullScreen = true;
        ASSERT_NO_FATAL_FAILURE(visitOptions({eKey::Down, eKey::Down, eKey::Down, eKey::Right}));
        EXPECT_TRUE(isFullScreenShown());
        EXPECT_EQ(game.displayRequests.load(), Application::DisplayRequests::VsyncOn);
        ASSERT_NO_FATAL_FAILURE(resume());
        EXPECT_EQ(ReadWholeFile(UserSettings::kFileName), "-- mine\nvsync = true\n") << "F11 alone is not saved";

        // Choosing it now takes the window back, which is what the settings already say.
        ASSERT_NO_FATAL_FAILURE(visitOptions({eKey::Down, eKey::Down, eKey::Enter}));
        EXPECT_FALSE(isFullScreenShown());
        EXPECT_EQ(game.displayRequests.load(), Application::DisplayRequests::FullScreenOff);
        EXPECT_NE(ReadLog().find("Set fullscreen to false\n"), std::string::npos);
        ASSERT_NO_FATAL_FAILURE(resume());
        EXPECT_EQ(ReadWholeFile(UserSettings::kFileName), "-- mine\nvsync = true\n");

        // A window the desktop left a window (or F11 took back) shows off, and choosing it asks again and is saved.
        s_fake.isFullScreen = false;
        ASSERT_NO_FATAL_FAILURE(visitOptions({eKey::Down, eKey::Down, eKey::Enter}));
        EXPECT_TRUE(isFullScreenShown());
        EXPECT_EQ(game.displayRequests.load(), Application::DisplayRequests::FullScreenOn);
        ASSERT_NO_FATAL_FAILURE(resume());
        EXPECT_EQ(ReadWholeFile(UserSettings::kFileName), "-- mine\nvsync = true\nfullscreen = true\n");
        UserSettings::Internal::ResetForTests();
    }
}
