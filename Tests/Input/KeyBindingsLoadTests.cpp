/*
 * Checks that key bindings load from a binary asset, and that a refused asset leaves the earlier
 * bindings in force. The fixture registers two actions, Load writes the given bytes to a file and
 * loads it, and PressAndRelease plays fake keys through two updates and returns the events that
 * the callbacks logged. The order matters: actions are registered first, because an asset must
 * name exactly the registered ones, and loading ends with the first Update. A test that needs
 * several loads with updates between them therefore makes a new cKeyBindings for each.
 */
#include "InputTestSupport.h"

#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevrak;
using Input::eEvent;
using Input::eKey;
using test::Code;
using test::sAssetBytes;
using test::tEvent;

namespace
{
    // The ids run against the order of registration: Quit has 8 and is registered before Restart
    // with 6. Expected events with 8 ahead of 6 thus show that the order does not come from the
    // ids.
    constexpr int32_t kQuitAction = 8;
    constexpr int32_t kRestart = 6;
    // Bit 0 of the modifier byte that follows each key code. Bits 0 to 2 are valid, so 7 is
    // accepted, and 8 is refused.
    constexpr uint8_t kControl = 1;
    constexpr const char* kBindingsPath = "duel.input";

    class KeyBindingsLoad : public ::testing::Test
    {
    protected:
        void SetUp() override { Register(bindings); }

        // Takes its target so that a test can set up further bindings; all of them report to the
        // same log.
        void Register(Input::cKeyBindings& target)
        {
            ASSERT_EQ(target.RegisterAction("Quit", kQuitAction, &test::sEventLog::Record, &log), Results::Success);
            ASSERT_EQ(target.RegisterAction("Restart", kRestart, &test::sEventLog::Record, &log), Results::Success);
        }

        cResult Load(const std::string& bytes) { return Load(bindings, bytes); }

        cResult Load(Input::cKeyBindings& target, const std::string& bytes)
        {
            test::WriteWholeFile(kBindingsPath, bytes);
            return target.LoadBindings(kBindingsPath, &message);
        }

        // Quit on Escape (Pressed only), Restart on Control+R (Pressed and Released).
        static sAssetBytes GoodAsset()
        {
            // The mask's bits are 1 for Pressed, 2 for Released and 4 for Held, so Restart's 3
            // leaves out Held.
            return sAssetBytes::WithHeader(2)
                .Record("Quit", 1, {{Code(eKey::Escape), 0}})
                .Record("Restart", 3, {{Code(eKey::R), kControl}});
        }

        // What a press and release of Escape and of Control+R report.
        std::vector<tEvent> PressAndRelease() { return PressAndRelease(bindings); }

        std::vector<tEvent> PressAndRelease(Input::cKeyBindings& target)
        {
            // All three keys go down before one update, so Escape is pressed while Control is
            // held. Quit fires all the same: a combination without modifiers does not demand that
            // they are up. The second update sees everything released, and Take returns the events
            // of both.
            keys.Press({eKey::Escape, eKey::Control, eKey::R});
            target.Update(true);
            keys.Release({eKey::Escape, eKey::Control, eKey::R});
            target.Update(true);
            return log.Take();
        }

        test::cScopedWorkingDirectory directory;
        test::cFakeKeyStates keys;
        test::sEventLog log;
        Input::cKeyBindings bindings{keys};
        // Starts with text so that the check for an empty message after a good load proves that
        // the loader cleared it.
        std::string message = "left over";
    };
}

TEST_F(KeyBindingsLoad, AValidAssetGivesEveryActionItsKeysAndMask)
{
    ASSERT_EQ(Load(GoodAsset().bytes), Results::Success);
    EXPECT_EQ(message, "");
    EXPECT_EQ(PressAndRelease(),
              (std::vector<tEvent>{{kQuitAction, eEvent::Pressed}, {kRestart, eEvent::Pressed}, {kRestart, eEvent::Released}}));
}

TEST_F(KeyBindingsLoad, RecordsMayComeInAnyOrderAndShareCombinations)
{
    // Both actions on Escape; modifier bits on the middle mouse button and all three on a letter are valid.
    const auto asset = sAssetBytes::WithHeader(2)
                           .Record("Restart", 4, {{Code(eKey::MouseMiddle), kControl}, {Code(eKey::Escape), 0}})
                           .Record("Quit", 1, {{Code(eKey::Escape), 0}, {Code(eKey::Q), 7}});
    ASSERT_EQ(Load(asset.bytes), Results::Success);
    keys.Press({eKey::Escape});
    bindings.Update(true);
    // The asset lists Restart first, yet Quit reports first, as it was registered first. Restart's
    // mask of 4 gives it Held without a Pressed.
    EXPECT_EQ(log.Take(), (std::vector<tEvent>{{kQuitAction, eEvent::Pressed}, {kRestart, eEvent::Held}}));
}

TEST_F(KeyBindingsLoad, TheSameAssetLoadsTwiceBeforeTheFirstUpdateButNotAfter)
{
    ASSERT_EQ(Load(GoodAsset().bytes), Results::Success);
    // A second load replaces the first one instead of tripping over names that already have their
    // keys.
    ASSERT_EQ(Load(GoodAsset().bytes), Results::Success);
    bindings.Update(true);
    // The bytes are still good; the Update alone closes the door. That gives Failure, where bad
    // content gives InvalidFile.
    EXPECT_EQ(Load(GoodAsset().bytes), Results::Failure);
    EXPECT_EQ(message, "LoadBindings requires a path and must run before the first Update");
}

TEST_F(KeyBindingsLoad, NoPathIsRefusedAndTheMessageIsOptional)
{
    EXPECT_EQ(bindings.LoadBindings(nullptr, &message), Results::Failure);
    EXPECT_EQ(message, "LoadBindings requires a path and must run before the first Update");
    // Four of the header's ten bytes, so the load fails with a message to report and no string to
    // put it in.
    test::WriteWholeFile(kBindingsPath, "INPT");
    EXPECT_EQ(bindings.LoadBindings(kBindingsPath), Results::InvalidFile);
}

TEST_F(KeyBindingsLoad, AMissingFileGivesTheLoadersResultAndMessage)
{
    EXPECT_EQ(bindings.LoadBindings("data/Input/missing.input", &message), Results::FileDoesntExist);
    EXPECT_EQ(message, test::FileLoaderMessage("data/Input/missing.input"));
    // The line above compares with the loader's own words, whatever they are. This one pins their
    // fixed start and stops before the system's reason, which can differ.
    EXPECT_NE(message.find("failed to open the file \"data/Input/missing.input\" for reading: "), std::string::npos);
    // Still as registered: no keys, so nothing is ever active.
    EXPECT_TRUE(PressAndRelease().empty());
}

TEST_F(KeyBindingsLoad, InvalidAssetsAreRefusedWithTheirMessageAndChangeNothing)
{
    // A header announcing two records and a valid first one, so the fault each case adds lies in
    // the second record.
    const auto quit = [] { return sAssetBytes::WithHeader(2).Record("Quit", 1, {{Code(eKey::Escape), 0}}); };
    struct sCase
    {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // The platform 0x0101 has the accepted 1 as its low byte, so its refusal shows that both bytes
    // count. "Keys cut off" keeps 30 of 33 bytes, which leaves Restart its head, its name and one
    // of four key bytes. In "key twice" the equal entries are not neighbours, so comparing with
    // the previous entry would miss them. The case with a bad key before an unknown name shows
    // that the first record's keys are judged before the second record's name.
    const std::vector<sCase> cases = {
        {"9 bytes", sAssetBytes::WithHeader(2).bytes.substr(0, 9), "Truncated input header"},
        {"magic", sAssetBytes::WithHeader(2, 2, 1, "INPU").bytes, "Not an input asset (invalid magic)"},
        {"version", GoodAsset().bytes.replace(4, 1, 1, '\3'), "Unsupported input asset version"},
        {"platform", sAssetBytes::WithHeader(2, 2, 0x0101).bytes, "Unsupported input asset platform"},
        {"count 0", sAssetBytes::WithHeader(0).bytes, "Asset action count does not match registered actions"},
        {"count 1 of 2", sAssetBytes::WithHeader(1).Record("Quit", 1, {{1, 0}}).bytes,
         "Asset action count does not match registered actions"},
        {"header only", sAssetBytes::WithHeader(2).bytes, "Truncated action record"},
        {"second head cut off", quit().Raw({7, 1}).bytes, "Truncated action record"},
        {"name length 0", quit().Raw({0, 1, 1, 1, 0}).bytes, "Invalid action lengths or event mask"},
        {"key count 0", quit().Raw({7, 0, 1}).bytes + "Restart", "Invalid action lengths or event mask"},
        {"mask 0", quit().Record("Restart", 0, {{18, 0}}).bytes, "Invalid action lengths or event mask"},
        {"mask 8", quit().Record("Restart", 8, {{18, 0}}).bytes, "Invalid action lengths or event mask"},
        {"keys cut off", quit().Record("Restart", 1, {{18, 0}, {19, 0}}).bytes.substr(0, 10 + 7 + 3 + 7 + 3),
         "Truncated action name or keys"},
        {"NUL in name", quit().Record(std::string("Rest\0rt", 7), 1, {{18, 0}}).bytes, "Action name contains NUL"},
        {"name twice", sAssetBytes::WithHeader(2).Record("Quit", 1, {{1, 0}}).Record("Quit", 2, {{2, 0}}).bytes,
         "Duplicate action name: Quit"},
        {"letter case", quit().Record("restart", 1, {{18, 0}}).bytes, "Unregistered input action: restart"},
        {"key code 63", quit().Record("Restart", 1, {{63, 0}}).bytes, "Invalid key for action: Restart"},
        {"modifier bit 3", quit().Record("Restart", 1, {{18, 8}}).bytes, "Invalid key for action: Restart"},
        {"Shift with Control", quit().Record("Restart", 1, {{Code(eKey::Shift), kControl}}).bytes,
         "Invalid key for action: Restart"},
        {"key twice", quit().Record("Restart", 1, {{18, 1}, {18, 0}, {18, 1}}).bytes, "Duplicate key for action: Restart"},
        {"bad key before unknown name",
         sAssetBytes::WithHeader(2).Record("Quit", 1, {{99, 0}}).Record("Nope", 1, {{1, 0}}).bytes,
         "Invalid key for action: Quit"},
        {"one trailing zero", GoodAsset().bytes + std::string(1, '\0'), "Unexpected trailing data in input asset"},
    };
    const std::vector<tEvent> goodEvents = {
        {kQuitAction, eEvent::Pressed}, {kRestart, eEvent::Pressed}, {kRestart, eEvent::Released}};
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        // New bindings for each case, because PressAndRelease updates them and they accept no load
        // afterwards.
        Input::cKeyBindings caseBindings{keys};
        Register(caseBindings);
        // Without a good load first, there would be nothing to show that the refused one changed
        // nothing: the events at the end of the loop come from these bindings.
        ASSERT_EQ(Load(caseBindings, GoodAsset().bytes), Results::Success);

        EXPECT_EQ(Load(caseBindings, testCase.bytes), Results::InvalidFile);
        EXPECT_EQ(message, testCase.message);
        EXPECT_EQ(PressAndRelease(caseBindings), goodEvents);
    }
}

TEST_F(KeyBindingsLoad, TheNameAndKeysCheckCountsExactly)
{
    // "Reset" with two keys needs 9 bytes after its head: 8 are too few, 9 pass.
    Input::cKeyBindings other{keys};
    ASSERT_EQ(other.RegisterAction("Reset", 1, &test::sEventLog::Record, &log), Results::Success);
    // The 9 bytes are 5 letters and two keys of 2 bytes each.
    const auto asset = sAssetBytes::WithHeader(1).Record("Reset", 1, {{18, 0}, {19, 0}});
    test::WriteWholeFile(kBindingsPath, asset.bytes.substr(0, asset.bytes.size() - 1));
    EXPECT_EQ(other.LoadBindings(kBindingsPath, &message), Results::InvalidFile);
    EXPECT_EQ(message, "Truncated action name or keys");
    test::WriteWholeFile(kBindingsPath, asset.bytes);
    // The same bindings take the whole file after refusing the short one, so a failed load does
    // not use up the chance to load.
    EXPECT_EQ(other.LoadBindings(kBindingsPath, &message), Results::Success);
}

TEST_F(KeyBindingsLoad, IsRefusedFromInsideACallback)
{
    // Carries the outcome out of the callback, which returns nothing itself. The result starts as
    // Undefined, so the test fails if the callback is not called.
    struct sProbe
    {
        Input::cKeyBindings* bindings;
        cResult result;
        std::string message;
    } probe{&bindings, Results::Undefined, {}};
    // Loads before Probe is registered: with three actions, the asset's two records would no
    // longer match the count.
    ASSERT_EQ(Load(GoodAsset().bytes), Results::Success);
    const Input::ActionCallback loadAgain = [](int32_t, eEvent, void* userData) {
        auto& self = *static_cast<sProbe*>(userData);
        self.result = self.bindings->LoadBindings(kBindingsPath, &self.message);
    };
    ASSERT_EQ(bindings.RegisterAction("Probe", 1, loadAgain, &probe), Results::Success);
    keys.Press({eKey::A});
    // Probe is not in the asset and has no keys, so it is bound to A by hand; otherwise the update
    // would not call it.
    ASSERT_EQ(bindings.RebindAction(1, std::vector<Input::sKeyCombo>{{eKey::A}}), Results::Success);
    // This is the first Update, and the callback runs inside it, so loading is already refused
    // while that update is still under way.
    bindings.Update(true);
    EXPECT_EQ(probe.result, Results::Failure);
    EXPECT_EQ(probe.message, "LoadBindings requires a path and must run before the first Update");
}
