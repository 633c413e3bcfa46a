// The gamepad mapping's loader, the stick's dead zone, and a gamepad's actions merged with the keys.

#include "InputTestSupport.h"

#include <Input/cGamepadBindings.h>
#include <Support/AllocationCounter.h>
#include <Support/TestSupport.h>
#include <Tools/LittleEndian.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevrak;
using Input::eEvent;
using Input::eGamepadControl;
using Input::eKey;
using Input::sGamepadState;
using test::tEvent;
using test::Pressed;
using test::Released;
using test::Held;

namespace
{
    using Events = std::vector<tEvent>;

    constexpr int32_t kMoveLeft = 10;
    constexpr int32_t kJump = 11;
    constexpr int32_t kQuit = 12;

    uint8_t Code(eGamepadControl control) { return static_cast<uint8_t>(control); }

    // Narrows the control's 32-bit mask to the width of the buttons field, so it suits controls
    // whose bit lies within the low 16.
    uint16_t Bit(eGamepadControl control) { return static_cast<uint16_t>(Input::GamepadControlBit(control)); }

    // Bytes of a gamepad mapping, record by record.
    struct sMappingBytes
    {
        std::string bytes;

        // Ten bytes: four of magic, then version, dead zone and count as two bytes each, in that
        // order, which is not the order of the parameters. The count is written as given and not
        // checked against the records added later, so a test can announce two records and supply
        // one. The magic needs at least four characters, since exactly four are copied.
        static sMappingBytes WithHeader(uint16_t count, uint16_t deadZone = 8000, uint16_t version = 1,
                                        const char* magic = "GPAD")
        {
            sMappingBytes mapping;
            mapping.bytes.append(magic, 4);
            mapping.U16(version).U16(deadZone).U16(count);
            return mapping;
        }
        sMappingBytes& U16(uint16_t value)
        {
            Tools::AppendU16(bytes, value);
            return *this;
        }
        // Layout: name length, number of controls, the name without a terminator, then one byte
        // per control. "Jump" on a single control gives 4, 1, the four letters and the control
        // code, 7 bytes in all. Both lengths come from the arguments, so a record whose lengths
        // disagree with its contents has to be made with Raw.
        sMappingBytes& Record(const std::string& name, std::initializer_list<uint8_t> controls)
        {
            bytes.push_back(static_cast<char>(name.size()));
            bytes.push_back(static_cast<char>(controls.size()));
            bytes += name;
            for (const uint8_t control : controls)
            {
                bytes.push_back(static_cast<char>(control));
            }
            return *this;
        }
        // Appends bytes as they are. Content with zero bytes must arrive as a std::string built
        // with an explicit length, because a conversion from a plain literal would stop at the
        // first zero.
        sMappingBytes& Raw(const std::string& raw)
        {
            bytes += raw;
            return *this;
        }
    };

    // MoveLeft (every event) on key A, the D-pad's left and the stick's left; Jump (Pressed only) on Space
    // and button A; Quit registered but not on the gamepad.
    class GamepadWithKeys : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Actions are registered before either file is loaded, because both loaders look their
            // names up among the registered actions and refuse unknown ones. The log's address
            // goes along as user data, so the log must live as long as callbacks can come.
            ASSERT_EQ(keyBindings.RegisterAction("MoveLeft", kMoveLeft, &test::sEventLog::Record, &log),
                      Results::Success);
            ASSERT_EQ(keyBindings.RegisterAction("Jump", kJump, &test::sEventLog::Record, &log), Results::Success);
            ASSERT_EQ(keyBindings.RegisterAction("Quit", kQuit, &test::sEventLog::Record, &log), Results::Success);
            // The key asset has to cover all three registered actions. Its event mask picks what
            // is reported: 1 is Pressed, 2 Released and 4 Held, so MoveLeft with 7 reports all of
            // them, while Jump and Quit with 1 stay silent when held or let go.
            test::WriteWholeFile("keys.input", test::sAssetBytes::WithHeader(3)
                                                   .Record("MoveLeft", 7, {{test::Code(eKey::A), 0}})
                                                   .Record("Jump", 1, {{test::Code(eKey::Space), 0}})
                                                   .Record("Quit", 1, {{test::Code(eKey::Escape), 0}})
                                                   .bytes);
            std::string message;
            ASSERT_EQ(keyBindings.LoadBindings("keys.input", &message), Results::Success) << message;
            // Two records for three registered actions: unlike the key asset, the mapping may
            // leave actions out. It holds no event masks, so the pad's actions report by the masks
            // of the key asset.
            test::WriteWholeFile("pad.mapping", sMappingBytes::WithHeader(2)
                                                    .Record("MoveLeft", {Code(eGamepadControl::DPadLeft),
                                                                         Code(eGamepadControl::LeftStickLeft)})
                                                    .Record("Jump", {Code(eGamepadControl::A)})
                                                    .bytes);
            ASSERT_EQ(gamepadBindings.LoadMapping("pad.mapping", keyBindings, &message), Results::Success) << message;
        }

        Events Frame(bool isInForeground = true)
        {
            // The gamepad is updated first because its held and tapped actions are arguments of
            // the key update, and the merged events come from that second call. In the other order
            // the keys would be merged with the pad's previous frame.
            gamepadBindings.Update(isInForeground, pad);
            keyBindings.Update(isInForeground, gamepadBindings.GetHeldActions(), gamepadBindings.GetTappedActions());
            pad.pressedButtons = 0;  // the source hands each press over once
            return log.Take();
        }

        test::cScopedWorkingDirectory directory;
        test::cFakeKeyStates keys;
        test::sEventLog log;
        Input::cKeyBindings keyBindings{keys};
        Input::cGamepadBindings gamepadBindings;
        // Connected, no button down, stick centred. Buttons and stick keep their values from frame
        // to frame until a test changes them; the presses are cleared by Frame.
        sGamepadState pad{true, 0, 0, 0};
    };
}

TEST_F(GamepadWithKeys, AGamepadGivesTheEventsTheKeysGive)
{
    pad.buttons = Bit(eGamepadControl::DPadLeft) | Bit(eGamepadControl::A);
    // MoveLeft reports Pressed and Held in the frame it goes down, in that order. Jump goes down
    // in the same frame, but its mask lets through just the Pressed.
    EXPECT_EQ(Frame(), (Events{{kMoveLeft, Pressed}, {kMoveLeft, Held}, {kJump, Pressed}}));
    EXPECT_EQ(Frame(), (Events{{kMoveLeft, Held}}));
    pad.buttons = 0;
    EXPECT_EQ(Frame(), (Events{{kMoveLeft, Released}}));
    // 20000 to the left is beyond the dead zone of 8000, so the stick alone starts MoveLeft again
    // with every button up.
    pad.leftStickX = -20000;
    EXPECT_EQ(Frame(), (Events{{kMoveLeft, Pressed}, {kMoveLeft, Held}}));
    // Unplugged with the stick pushed: released like a key let go.
    pad = {};
    EXPECT_EQ(Frame(), (Events{{kMoveLeft, Released}}));
    EXPECT_EQ(Frame(), Events{});
}

TEST_F(GamepadWithKeys, EitherDeviceHoldsAnActionUntilBothLetGo)
{
    keys.Press({eKey::A});
    EXPECT_EQ(Frame(), (Events{{kMoveLeft, Pressed}, {kMoveLeft, Held}}));
    pad.buttons = Bit(eGamepadControl::DPadLeft);
    // The D-pad joins while A is still down. The action was already held, so there is no second
    // Pressed.
    EXPECT_EQ(Frame(), (Events{{kMoveLeft, Held}}));
    keys.Release({eKey::A});
    EXPECT_EQ(Frame(), (Events{{kMoveLeft, Held}})) << "no Released while the pad still holds it";
    keys.Press({eKey::A});
    // The key goes down and the pad lets go before the same update, so no frame sees both up and
    // the action carries on.
    pad.buttons = 0;
    EXPECT_EQ(Frame(), (Events{{kMoveLeft, Held}})) << "no Released while the key still holds it";
    keys.Release({eKey::A});
    EXPECT_EQ(Frame(), (Events{{kMoveLeft, Released}}));

    // A press on one device while the other holds the button is no second press.
    keys.Press({eKey::Space});
    EXPECT_EQ(Frame(), (Events{{kJump, Pressed}}));
    pad.buttons = Bit(eGamepadControl::A);
    keys.Release({eKey::Space});
    // Space was swapped for the pad's A between two frames, so Jump stayed down throughout. A new
    // Pressed here would mean that the devices are tracked apart; Held is missing because of
    // Jump's mask.
    EXPECT_EQ(Frame(), Events{});
    pad.buttons = 0;
    // Jump is up on both devices for this frame, which is what lets the next press count as new.
    // Its release goes unreported because of the mask.
    EXPECT_EQ(Frame(), Events{});
    pad.buttons = Bit(eGamepadControl::A);
    EXPECT_EQ(Frame(), (Events{{kJump, Pressed}}));
}

TEST_F(GamepadWithKeys, APressTheStatesDidNotShowStillReportsOnePressAndHeldFollowsTheStates)
{
    const uint16_t a = Bit(eGamepadControl::A);
    const uint16_t left = Bit(eGamepadControl::DPadLeft);
    pad.pressedButtons = static_cast<uint16_t>(a | left);
    // The presses name both buttons while the states show neither. Each action gets its Pressed,
    // but MoveLeft gets no Held, since that follows the states.
    EXPECT_EQ(Frame(), (Events{{kMoveLeft, Pressed}, {kJump, Pressed}})) << "pressed and released between two frames";
    pad.buttons = a;
    pad.pressedButtons = a;
    // MoveLeft's Released comes one frame after its tap. For Jump, the state and the press count
    // describe the same push of the button and must not add up to two Pressed.
    EXPECT_EQ(Frame(), (Events{{kMoveLeft, Released}, {kJump, Pressed}})) << "a press the states show is that one";
    pad.pressedButtons = a;
    // The state was already down in the last frame, so this press can't be the one reported then:
    // the button must have gone up and down in between.
    EXPECT_EQ(Frame(), (Events{{kJump, Pressed}})) << "released and pressed again";
    EXPECT_EQ(Frame(), Events{});

    // Held on the window's return, a button's presses wait for its release as the button does.
    pad.buttons = left;
    pad.pressedButtons = left;
    // Presses that arrive in the background are dropped and not saved up for the return.
    EXPECT_EQ(Frame(false), Events{});
    pad.pressedButtons = left;
    EXPECT_EQ(Frame(false), Events{});
    pad.pressedButtons = left;
    EXPECT_EQ(Frame(), Events{});
    pad.buttons = 0;
    pad.pressedButtons = left;
    // The button is up at last, but the press that came with this frame still belongs to the time
    // it was held back, so it is swallowed. This frame ends the wait, and the next press counts.
    EXPECT_EQ(Frame(), Events{});
    pad.pressedButtons = left;
    EXPECT_EQ(Frame(), (Events{{kMoveLeft, Pressed}}));
    EXPECT_EQ(Frame(), (Events{{kMoveLeft, Released}}));
}

TEST_F(GamepadWithKeys, InTheBackgroundNothingIsHeldAndAButtonHeldOnReturnWaitsForItsRelease)
{
    pad.buttons = Bit(eGamepadControl::DPadLeft);
    EXPECT_EQ(Frame(), (Events{{kMoveLeft, Pressed}, {kMoveLeft, Held}}));
    // Leaving the foreground releases the action although pad.buttons still has its bit set, so
    // the game is not left with a stuck action.
    EXPECT_EQ(Frame(false), (Events{{kMoveLeft, Released}}));
    EXPECT_EQ(Frame(false), Events{});
    EXPECT_EQ(Frame(), Events{}) << "still held from before";
    pad.buttons = 0;
    // This frame with the button up is needed: without it, the press that follows would look like
    // the same long hold and stay ignored.
    EXPECT_EQ(Frame(), Events{});
    pad.buttons = Bit(eGamepadControl::DPadLeft);
    EXPECT_EQ(Frame(), (Events{{kMoveLeft, Pressed}, {kMoveLeft, Held}}));
}

TEST_F(GamepadWithKeys, UnboundControlsAndTheStickInsideTheDeadZoneFireNothing)
{
    // The fixture's dead zone is 8000; Start, the shoulders and the other stick directions are unbound.
    for (const int16_t x : {int16_t{-8000}, int16_t{8000}, int16_t{5000}, int16_t{-1}, int16_t{30000}})
    {
        pad.leftStickX = x;
        pad.leftStickY = 32767;
        pad.buttons = Bit(eGamepadControl::Start) | Bit(eGamepadControl::LeftShoulder) | Bit(eGamepadControl::B);
        EXPECT_EQ(Frame(), Events{}) << x;
    }
}

TEST_F(GamepadWithKeys, FramesWithAGamepadAllocateNothing)
{
    // One frame before the counting starts, so that anything the first update sets up is not
    // charged to the loop. It also has to come before the reserve, because Frame takes the log's
    // vector away together with its storage.
    Frame();
    log.events.reserve(1000);  // the test's own record of the events
    test::cAllocationCount count;
    // The inputs change at different rhythms so that their combinations vary: buttons every third
    // frame, presses every second, the A key every fifth. The stick sweeps from -15000 to 14700
    // and enters the dead zone between frame 23 (-8100) and frame 24 (-7800).
    for (int frame = 0; frame < 100; ++frame)
    {
        pad.buttons = frame % 3 == 0 ? Bit(eGamepadControl::A) : Bit(eGamepadControl::DPadLeft);
        pad.pressedButtons = frame % 2 == 0 ? Bit(eGamepadControl::A) : 0;
        pad.leftStickX = static_cast<int16_t>(frame * 300 - 15000);
        keys.Set({eKey::A}, frame % 5 == 0);
        keys.CountPresses({eKey::Space});
        // Frame is not used here: its Take would swap the reserved vector for an empty one, and
        // the next recorded event would allocate and be counted.
        gamepadBindings.Update(true, pad);
        keyBindings.Update(true, gamepadBindings.GetHeldActions(), gamepadBindings.GetTappedActions());
    }
    EXPECT_EQ(count.Stop(), 0u);
    // Guards against an empty success: bindings that reported nothing would allocate nothing
    // either.
    EXPECT_GT(log.events.size(), 100u);
}

TEST(GamepadControls, StickDirectionsCountOnlyBeyondTheDeadZone)
{
    struct sCase
    {
        int16_t x;
        int16_t y;
        uint32_t expected;
    };
    const uint32_t left = Input::GamepadControlBit(eGamepadControl::LeftStickLeft);
    const uint32_t right = Input::GamepadControlBit(eGamepadControl::LeftStickRight);
    const uint32_t up = Input::GamepadControlBit(eGamepadControl::LeftStickUp);
    const uint32_t down = Input::GamepadControlBit(eGamepadControl::LeftStickDown);
    // The pairs at 8000 and 8001 pin the comparison as strictly beyond the dead zone, on each side
    // of both axes. Positive y is up. The row with -32768 matters because that value has no
    // positive counterpart in 16 bits, so taking its magnitude in an int16_t would fail.
    const sCase cases[] = {
        {0, 0, 0u},
        {-8000, 8000, 0u},
        {8000, -8000, 0u},
        {-8001, 0, left},
        {8001, 0, right},
        {0, 8001, up},
        {0, -8001, down},
        {-32768, -32768, left | down},
        {32767, 32767, right | up},
    };
    for (const sCase& testCase : cases)
    {
        const sGamepadState state{true, 0, testCase.x, testCase.y};
        EXPECT_EQ(Input::GetDownGamepadControls(state, 8000), testCase.expected) << testCase.x << ", " << testCase.y;
    }
    // With no dead zone a single unit of travel counts, while a centred stick still gives nothing,
    // as the last check here shows.
    EXPECT_EQ(Input::GetDownGamepadControls({true, 0, -1, 1}, 0), left | up) << "a dead zone of 0";
    // A disconnected pad reports nothing, even if its other fields hold full values.
    EXPECT_EQ(Input::GetDownGamepadControls({false, 0xFFFF, -32768, 32767}, 0), 0u) << "not connected";
    EXPECT_EQ(Input::GetDownGamepadControls({true, 0xFFFF, 0, 0}, 0),
              ((1u << Input::kGamepadButtonCount) - 1) | Input::GamepadControlBit(eGamepadControl::LeftTrigger))
        << "the buttons, the trigger after them, and not the unused high bit";
}

TEST_F(GamepadWithKeys, BadMappingsAreRejectedNamingTheFaultAndTheLoadedOneStays)
{
    using M = sMappingBytes;
    const uint8_t a = Code(eGamepadControl::A);
    struct sCase
    {
        const char* what;
        std::string bytes;
        std::string message;
    };
    // Each entry carries one fault, so its message shows which check caught it. The entry with
    // 0x14 announces 20 controls and supplies all 20 bytes, so it fails on the limit and not for
    // missing data. The cut controls announce two and supply one. A dead zone of 32767 would leave
    // the positive directions out of reach, as a stick must go beyond it.
    const sCase cases[] = {
        {"short header", std::string("GPAD\x01\0\0", 7), "Truncated gamepad mapping header"},
        {"magic", M::WithHeader(1, 0, 1, "INPT").Record("Jump", {a}).bytes, "Not a gamepad mapping (invalid magic)"},
        {"version", M::WithHeader(1, 0, 2).Record("Jump", {a}).bytes, "Unsupported gamepad mapping version"},
        {"dead zone the whole travel", M::WithHeader(1, 32767).Record("Jump", {a}).bytes,
         "Gamepad dead zone out of range"},
        {"no bindings", M::WithHeader(0).bytes, "Gamepad mapping binds no action"},
        {"missing record", M::WithHeader(2).Record("Jump", {a}).bytes, "Truncated gamepad binding"},
        {"half a record head", M::WithHeader(1).Raw("\x04").bytes, "Truncated gamepad binding"},
        {"empty name", M::WithHeader(1).Record("", {a}).bytes, "Invalid gamepad binding lengths"},
        {"no controls", M::WithHeader(1).Record("Jump", {}).bytes, "Invalid gamepad binding lengths"},
        {"more controls than there are", M::WithHeader(1).Raw(std::string("\x04\x14Jump", 6) + std::string(20, '\0')).bytes,
         "Invalid gamepad binding lengths"},
        {"cut name", M::WithHeader(1).Raw(std::string("\x04\x01Jum", 5)).bytes, "Truncated action name or controls"},
        {"cut controls", M::WithHeader(1).Raw(std::string("\x04\x02Jump\0", 7)).bytes,
         "Truncated action name or controls"},
        {"NUL in name", M::WithHeader(1).Record(std::string("Ju\0p", 4), {a}).bytes, "Action name contains NUL"},
        {"action twice", M::WithHeader(2).Record("Jump", {a}).Record("Jump", {Code(eGamepadControl::B)}).bytes,
         "Duplicate action name: Jump"},
        {"unregistered, by case", M::WithHeader(1).Record("jump", {a}).bytes, "Unregistered input action: jump"},
        {"control 19", M::WithHeader(1).Record("Jump", {19}).bytes, "Invalid gamepad control for action: Jump"},
        {"control twice", M::WithHeader(1).Record("Jump", {a, Code(eGamepadControl::B), a}).bytes,
         "Duplicate gamepad control for action: Jump"},
        {"trailing byte", M::WithHeader(1).Record("Jump", {a}).Raw("x").bytes,
         "Unexpected trailing data in gamepad mapping"},
    };
    // All entries go to the same bindings without a good load in between, so the checks after the
    // loop show that not one of the failures disturbed the fixture's mapping.
    for (const sCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        test::WriteWholeFile("bad.mapping", testCase.bytes);
        std::string message;
        EXPECT_EQ(gamepadBindings.LoadMapping("bad.mapping", keyBindings, &message), Results::InvalidFile);
        EXPECT_EQ(message, testCase.message);
    }
    std::string message;
    // A missing file has a result of its own, apart from InvalidFile, and passes on the loader's
    // message unchanged.
    EXPECT_EQ(gamepadBindings.LoadMapping("missing.mapping", keyBindings, &message), Results::FileDoesntExist);
    EXPECT_EQ(message, test::FileLoaderMessage("missing.mapping"));

    // The fixture's mapping still plays, dead zone and all.
    EXPECT_EQ(gamepadBindings.GetDeadZone(), 8000);
    pad.buttons = Bit(eGamepadControl::A);
    EXPECT_EQ(Frame(), (Events{{kJump, Pressed}}));

    // A good mapping replaces it whole.
    test::WriteWholeFile("other.mapping", M::WithHeader(1, 0).Record("Quit", {Code(eGamepadControl::Start)}).bytes);
    // Frames have already run by now: a mapping can be replaced during play, whereas the key
    // bindings refuse to load after their first Update.
    ASSERT_EQ(gamepadBindings.LoadMapping("other.mapping", keyBindings, &message), Results::Success) << message;
    pad.buttons = Bit(eGamepadControl::Start);
    EXPECT_EQ(Frame(), (Events{{kQuit, Pressed}}));
}
