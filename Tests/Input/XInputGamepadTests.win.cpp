// XInput on Windows through a fake XInputGetState: the built mapping's actions for each button and the stick,
// the user index that plays, hot-plug in the log and how often empty slots are asked about.

#include "InputTestSupport.h"

#include <Input/Gamepad.win.h>
#include <Input/GamepadSnapshot.h>
#include <Input/cGamepadBindings.h>
#include <Logging/Logging.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace tevrak;

namespace
{
    // Four XInput slots; the function table can't capture.
    struct sFakeXInput
    {
        std::array<bool, XUSER_MAX_COUNT> isConnected = {};
        std::array<XINPUT_GAMEPAD, XUSER_MAX_COUNT> gamepads = {};
        // Counts the calls for each slot, so a test can tell which slots were asked about and how
        // often.
        std::array<int, XUSER_MAX_COUNT> queries = {};
        // The fake clock. It moves only when a test adds to it, so a frame takes no time unless
        // the test says so.
        uint64_t milliseconds = 5000;
    };
    // Global because the pad takes plain function pointers. The tests share it, so SetUp resets it
    // before each one.
    sFakeXInput s_xinput;

    DWORD WINAPI FakeGetState(DWORD userIndex, XINPUT_STATE* state)
    {
        // Checked before the index is used, as the arrays have room for four slots only.
        if (userIndex >= XUSER_MAX_COUNT)
        {
            return ERROR_BAD_ARGUMENTS;
        }
        // Counted before the connection is looked at, so questions about empty slots are included.
        ++s_xinput.queries[userIndex];
        if (!s_xinput.isConnected[userIndex])
        {
            return ERROR_DEVICE_NOT_CONNECTED;
        }
        // The packet number stays 1 even when the buttons change, so these tests would fail for a
        // reader that skipped states with an unchanged number.
        state->dwPacketNumber = 1;
        state->Gamepad = s_xinput.gamepads[userIndex];
        return ERROR_SUCCESS;
    }

    uint64_t FakeNow() { return s_xinput.milliseconds; }

    int TotalQueries()
    {
        int total = 0;
        for (const int queries : s_xinput.queries)
        {
            total += queries;
        }
        return total;
    }

    class XInputGamepad : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            s_xinput = {};
            // Ends the log that an earlier test may have left open, now that the working folder is
            // this test's own.
            Logging::CleanUp();
            ASSERT_NO_FATAL_FAILURE(test::RegisterTheGameActions(keyBindings, log));
            ASSERT_NO_FATAL_FAILURE(test::RegisterTheTakeOver(keyBindings, log));
            // The actions are registered by now, in the same key bindings that the mapping is
            // loaded against. The message says what was wrong if loading fails.
            std::string message;
            ASSERT_EQ(gamepadBindings.LoadMapping(TEVRAK_DATA_DIR "/Input/gamepad.mapping", keyBindings, &message),
                      Results::Success)
                << message;
        }
        void TearDown() override { Logging::CleanUp(); }

        // One frame: the actions the gamepad holds.
        std::vector<int32_t> Frame()
        {
            gamepadBindings.Update(true, gamepad.Sample());
            const auto held = gamepadBindings.GetHeldActions();
            return {held.begin(), held.end()};
        }

        std::vector<std::string> Log()
        {
            // The log is ended before it is read, so the file holds everything written so far.
            Logging::CleanUp();
            return test::SplitLines(test::ReadWholeFile(Logging::kFileName));
        }

        // Members are made in this order and destroyed in reverse, so the folder exists before the
        // others and outlasts them. The fake key states must likewise come before the key bindings
        // that are built on them.
        test::cScopedWorkingDirectory directory;
        test::cFakeKeyStates keys;
        test::sEventLog log;
        Input::cKeyBindings keyBindings{keys};
        Input::cGamepadBindings gamepadBindings;
        // Takes its pad states and its time from the fakes, so no real pad or real second plays a
        // part.
        Input::cXInputGamepad gamepad{&FakeGetState, &FakeNow};
    };
}

TEST_F(XInputGamepad, EachButtonAndTheStickHoldTheMappedAction)
{
    s_xinput.isConnected[0] = true;
    struct sCase
    {
        const char* what;
        WORD buttons;
        SHORT x;
        SHORT y;
        std::vector<int32_t> expected;
        // Last and with a default, so that only the two trigger rows have to give it.
        BYTE leftTrigger = 0;
    };
    // The numbers in braces at the end are action ids. Some rows sit next to a limit: a trigger at
    // 128 holds action 12 and at 127 doesn't, and a stick at -8192 holds nothing while 9000 walks
    // right. The last row shows several at once: 1 from the stick, 2 from X and 3 from Y.
    const sCase cases[] = {
        {"nothing", 0, 0, 0, {}},
        {"D-pad left", XINPUT_GAMEPAD_DPAD_LEFT, 0, 0, {0}},
        {"D-pad right", XINPUT_GAMEPAD_DPAD_RIGHT, 0, 0, {1}},
        {"X", XINPUT_GAMEPAD_X, 0, 0, {2}},
        {"Y", XINPUT_GAMEPAD_Y, 0, 0, {3}},
        {"B", XINPUT_GAMEPAD_B, 0, 0, {4}},
        {"A", XINPUT_GAMEPAD_A, 0, 0, {5}},
        {"Back", XINPUT_GAMEPAD_BACK, 0, 0, {6}},
        {"Start", XINPUT_GAMEPAD_START, 0, 0, {9}},
        {"right shoulder", XINPUT_GAMEPAD_RIGHT_SHOULDER, 0, 0, {10}},
        {"left shoulder", XINPUT_GAMEPAD_LEFT_SHOULDER, 0, 0, {11}},
        {"left trigger pulled halfway", 0, 0, 0, {12}, 128},
        {"left trigger pulled less", 0, 0, 0, {}, 127},
        {"right stick press", XINPUT_GAMEPAD_RIGHT_THUMB, 0, 0, {test::kTakeOverActionId}},
        {"D-pad up and down, left stick press",
         XINPUT_GAMEPAD_DPAD_UP | XINPUT_GAMEPAD_DPAD_DOWN | XINPUT_GAMEPAD_LEFT_THUMB, 0, 0, {}},
        {"stick left", 0, -32768, 0, {0}},
        {"stick right", 0, 32767, 0, {1}},
        {"stick up and down", 0, 0, 32767, {}},
        {"stick inside the dead zone", 0, -8192, -32768, {}},
        {"X and Y and walking", XINPUT_GAMEPAD_X | XINPUT_GAMEPAD_Y, 9000, 0, {1, 2, 3}},
    };
    for (const sCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        // In the order of the XInput structure: buttons, left and right trigger, then x and y of
        // the left stick and of the right one.
        s_xinput.gamepads[0] = {testCase.buttons, testCase.leftTrigger, 0, testCase.x, testCase.y, 0, 0};
        EXPECT_EQ(Frame(), testCase.expected);
        // Back to rest after each case. This shows that the action is let go again, and the next
        // case starts with nothing held.
        s_xinput.gamepads[0] = {};
        EXPECT_EQ(Frame(), std::vector<int32_t>{});
    }
}

TEST_F(XInputGamepad, TheFirstConnectedUserIndexPlaysAndAnotherTakesOverWhenItIsUnplugged)
{
    s_xinput.isConnected[1] = true;
    s_xinput.isConnected[3] = true;
    // The two pads hold different buttons, so the action id tells which one was read: A gives 5
    // from index 1, B gives 4 from index 3.
    s_xinput.gamepads[1].wButtons = XINPUT_GAMEPAD_A;
    s_xinput.gamepads[3].wButtons = XINPUT_GAMEPAD_B;
    EXPECT_EQ(Frame(), std::vector<int32_t>{5});
    EXPECT_EQ(Frame(), std::vector<int32_t>{5});

    // Unplugged while its button is down: nothing is held any more, and the other pad plays at once.
    s_xinput.isConnected[1] = false;
    // One frame both notices the loss and finds the other pad. The fake clock hasn't moved, so
    // this search doesn't wait for the second that passes between looks at empty slots.
    EXPECT_EQ(Frame(), std::vector<int32_t>{4});
    s_xinput.isConnected[3] = false;
    EXPECT_EQ(Frame(), std::vector<int32_t>{});
    EXPECT_TRUE(test::ContainsInOrder(Log(), {"Gamepad connected: XInput user index 1",
                                               "Gamepad disconnected: XInput user index 1",
                                               "Gamepad connected: XInput user index 3",
                                               "Gamepad disconnected: XInput user index 3"}));
}

TEST_F(XInputGamepad, EmptySlotsAreAskedAboutOnlyOnceASecond)
{
    for (int frame = 0; frame < 100; ++frame)
    {
        Frame();
    }
    // The clock stands still for all 100 frames, so the first one asks the four slots and the
    // other 99 ask none.
    EXPECT_EQ(TotalQueries(), 4) << "one look at each slot";
    s_xinput.isConnected[2] = true;
    s_xinput.gamepads[2].wButtons = XINPUT_GAMEPAD_X;
    // The slots were last looked at when the clock read 5000. At 5999 the second isn't over, so
    // the new pad goes unnoticed.
    s_xinput.milliseconds += 999;
    EXPECT_EQ(Frame(), std::vector<int32_t>{});
    EXPECT_EQ(TotalQueries(), 4);
    s_xinput.milliseconds += 1;
    EXPECT_EQ(Frame(), std::vector<int32_t>{2}) << "plugged in, found within a second";
    // At 6000 the search asks slots 0, 1 and 2 and stops at the pad it finds. Slot 3 is left out,
    // so 4 and 3 make 7.
    EXPECT_EQ(TotalQueries(), 7);

    // While a pad plays, only its slot is asked about, every frame.
    for (int frame = 0; frame < 100; ++frame)
    {
        s_xinput.milliseconds += 16;
        Frame();
    }
    // Slot 2 was asked in both searches and then in 100 frames, which makes 102. Slots 0 and 1
    // were asked in both searches, slot 3 only in the first. The frames add 1600 milliseconds, so
    // passing time starts no new search while a pad plays.
    EXPECT_EQ(s_xinput.queries, (std::array<int, XUSER_MAX_COUNT>{2, 2, 102, 1}));
}

// The main thread polls far more often than frames come; a frame takes every press its polls saw.
TEST_F(XInputGamepad, AButtonThePollsSawGoDownBetweenTwoFramesIsPressedOnce)
{
    using test::Held;
    using test::Pressed;
    using test::Released;
    s_xinput.isConnected[0] = true;
    Input::cGamepadSnapshot snapshot;
    // Each value is the state of one poll, put into the snapshot in order. No frame is taken here,
    // so the snapshot has to keep what happens between the first value and the last.
    const auto poll = [&](std::initializer_list<WORD> buttons) {
        for (const WORD button : buttons)
        {
            s_xinput.gamepads[0].wButtons = button;
            snapshot.Refresh(gamepad.Sample());
        }
    };
    // The gamepad bindings must be updated first, because the key bindings are handed the held and
    // tapped actions that come out of that update.
    const auto frame = [&] {
        gamepadBindings.Update(true, snapshot.Take());
        keyBindings.Update(true, gamepadBindings.GetHeldActions(), gamepadBindings.GetTappedActions());
        return log.Take();
    };
    constexpr WORD x = XINPUT_GAMEPAD_X;  // LightAttack, id 2
    poll({0});
    EXPECT_EQ(frame(), std::vector<test::tEvent>{});
    // Down in the first poll and up in the next two. The button is up when the frame comes, so the
    // press is reported without a Held, and its release follows one frame later.
    poll({x, 0, 0});
    EXPECT_EQ(frame(), (std::vector<test::tEvent>{{2, Pressed}})) << "pressed and released";
    EXPECT_EQ(frame(), (std::vector<test::tEvent>{{2, Released}})) << "taken once";
    poll({x});
    EXPECT_EQ(frame(), (std::vector<test::tEvent>{{2, Pressed}, {2, Held}}));
    // Down in both polls and in the frame before, so polling again makes no second press.
    poll({x, x});
    EXPECT_EQ(frame(), (std::vector<test::tEvent>{{2, Held}}));
    // The button is down at both frames, and only the poll between them saw it up. Comparing the
    // two frames alone would give just Held.
    poll({0, x});
    EXPECT_EQ(frame(), (std::vector<test::tEvent>{{2, Released}, {2, Pressed}, {2, Held}})) << "released, pressed";
    poll({0});
    EXPECT_EQ(frame(), (std::vector<test::tEvent>{{2, Released}}));
}

TEST_F(XInputGamepad, WithoutXInputNothingIsConnected)
{
    // A null function stands for a system without XInput. Sampling then has to give the default
    // state, and the fake's count shows that it wasn't asked instead.
    Input::cXInputGamepad absent{nullptr, &FakeNow};
    EXPECT_EQ(absent.Sample(), Input::sGamepadState{});
    EXPECT_EQ(TotalQueries(), 0);
}

TEST(XInputLoading, TheSystemsXInputIsFoundQuietly)
{
    test::cScopedWorkingDirectory directory;
    // Ended once before loading, so that messages go to the test's own folder, and once after it,
    // so that the file is complete when read.
    Logging::CleanUp();
    EXPECT_NE(Input::LoadXInput(), nullptr);
    Logging::CleanUp();
    const std::vector<std::string> log = test::SplitLines(test::ReadWholeFile(Logging::kFileName));
    // A log without any lines passes as well, since only a line that mentions XInput is an error.
    for (const std::string& line : log)
    {
        EXPECT_EQ(line.find("XInput"), std::string::npos) << line;
    }
}
