// The menus' logic on its own: which item each walk through them chooses, what choosing it asks for, and the
// options' values as Left, Right, choose and reset change them.

#include <Game/cMenu.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        // The labels of the page now open, from top to bottom. GetItems follows the menu from page
        // to page, so the same call serves the pause menu, the options and the controls.
        std::vector<std::string> Texts(const cMenu& menu)
        {
            std::vector<std::string> texts;
            for (const eMenuItem item : menu.GetItems())
            {
                texts.emplace_back(cMenu::GetText(item));
            }
            return texts;
        }
    }

    // Each case plays its actions on a newly opened menu, then checks the item it ends on and the
    // command given by the last action. Five downs pass all five items and land on Resume again,
    // and one up from Resume lands on Quit. Leaving a page returns to the item that opened it,
    // Options or Controls, and gives no command, while back on the pause menu itself resumes the
    // game.
    TEST(Menu, WalkingThePauseMenuChoosesItsItemsInOrderAndWrapsAtBothEnds)
    {
        struct sCase
        {
            const char* name;
            std::vector<eAction> actions;
            // The item on whichever page is open at the end, so entering the options gives Sound,
            // the first item there.
            eMenuItem chosen;
            // What the last action alone returned; None when the case has no actions.
            eMenuCommand lastCommand;
        };
        using enum eAction;
        // Up from a page's first item wraps to its Back, and a second up reaches the reset above
        // it, as in "the controls' reset". In "waiting for a key", the down and the choose after
        // the wait begins are ignored, so the walk is still on BindMoveRight when back ends the
        // wait. The case after it needs two backs: one for the wait, one for the page.
        const sCase cases[] = {
            {"just opened", {}, eMenuItem::Resume, eMenuCommand::None},
            {"down", {MenuDown}, eMenuItem::RestartRound, eMenuCommand::None},
            {"down three times", {MenuDown, MenuDown, MenuDown}, eMenuItem::Controls, eMenuCommand::None},
            {"down past the last", {MenuDown, MenuDown, MenuDown, MenuDown, MenuDown}, eMenuItem::Resume,
                eMenuCommand::None},
            {"up past the first", {MenuUp}, eMenuItem::Quit, eMenuCommand::None},
            {"choose resume", {MenuChoose}, eMenuItem::Resume, eMenuCommand::Resume},
            {"choose restart", {MenuDown, MenuChoose}, eMenuItem::RestartRound, eMenuCommand::RestartRound},
            {"choose quit", {MenuUp, MenuChoose}, eMenuItem::Quit, eMenuCommand::Quit},
            {"back resumes", {MenuDown, MenuBack}, eMenuItem::RestartRound, eMenuCommand::Resume},
            {"left and right", {MenuLeft, MenuRight}, eMenuItem::Resume, eMenuCommand::None},
            {"not the menu's", {LightAttack, Pause}, eMenuItem::Resume, eMenuCommand::None},
            {"into the options", {MenuDown, MenuDown, MenuChoose}, eMenuItem::Sound, eMenuCommand::None},
            {"back from the options", {MenuDown, MenuDown, MenuChoose, MenuDown, MenuBack}, eMenuItem::Options,
                eMenuCommand::None},
            {"the options' Back", {MenuDown, MenuDown, MenuChoose, MenuUp, MenuChoose}, eMenuItem::Options,
                eMenuCommand::None},
            {"into the controls", {MenuUp, MenuUp, MenuChoose}, eMenuItem::BindMoveLeft, eMenuCommand::None},
            {"back from the controls", {MenuUp, MenuUp, MenuChoose, MenuDown, MenuBack}, eMenuItem::Controls,
                eMenuCommand::None},
            {"the controls' Back", {MenuUp, MenuUp, MenuChoose, MenuUp, MenuChoose}, eMenuItem::Controls,
                eMenuCommand::None},
            {"the controls' reset", {MenuUp, MenuUp, MenuChoose, MenuUp, MenuUp, MenuChoose},
                eMenuItem::ResetToDefaults, eMenuCommand::ResetControls},
            // Waiting for a key, only back is taken, and it stops the waiting without leaving the page.
            {"waiting for a key", {MenuUp, MenuUp, MenuChoose, MenuDown, MenuChoose, MenuDown, MenuChoose, MenuBack},
                eMenuItem::BindMoveRight, eMenuCommand::None},
            {"walking after the wait", {MenuUp, MenuUp, MenuChoose, MenuChoose, MenuBack, MenuBack},
                eMenuItem::Controls, eMenuCommand::None},
        };
        for (const sCase& c : cases)
        {
            cMenu menu;
            menu.Open({});
            // A step down between two openings shows that Open starts again at Resume. If it kept
            // the old place, "just opened" would end on RestartRound.
            menu.Take(eAction::MenuDown);
            menu.Open({});
            eMenuCommand command = eMenuCommand::None;
            for (const eAction action : c.actions)
            {
                // Each answer replaces the one before, so a command given midway through a walk is
                // not checked.
                command = menu.Take(action);
            }
            EXPECT_EQ(menu.GetChosenItem(), c.chosen) << c.name;
            EXPECT_EQ(command, c.lastCommand) << c.name;
        }
        cMenu menu;
        menu.Open({});
        EXPECT_EQ(Texts(menu), (std::vector<std::string>{"Resume", "Restart round", "Options", "Controls", "Quit"}));
        // Two downs from Resume reach Options, and choosing it opens its page.
        menu.Take(eAction::MenuDown);
        menu.Take(eAction::MenuDown);
        menu.Take(eAction::MenuChoose);
        EXPECT_EQ(Texts(menu), (std::vector<std::string>{"Sound", "Volume", "Full screen", "Vertical sync", "Frame rate cap",
                                                         "Frame data", "Reset to defaults", "Back"}));
        // Back returns to Options, so a single down is enough to reach Controls.
        menu.Take(eAction::MenuBack);
        menu.Take(eAction::MenuDown);
        menu.Take(eAction::MenuChoose);
        EXPECT_EQ(Texts(menu), (std::vector<std::string>{"Move left", "Move right", "Light attack", "Heavy attack",
                                                         "Dodge", "Jump", "Pause", "Frame step", "Frame data",
                                                         "Reset to defaults", "Back"}));
        // Two downs from "Move left" reach "Light attack", and choosing it starts the wait for a
        // key.
        menu.Take(eAction::MenuDown);
        menu.Take(eAction::MenuDown);
        menu.Take(eAction::MenuChoose);
        // While waiting, the menu names the row of the player's controls to bind. The row is
        // looked up by action, so this check holds even if the table's order changes.
        EXPECT_EQ(menu.GetBindingRow(), cPlayerControls::FindRow(eAction::LightAttack));
        // Ends the wait from outside the menu's own actions; kNoRow then says that no key is
        // awaited.
        menu.StopBinding();
        EXPECT_EQ(menu.GetBindingRow(), kNoRow);
    }

    // Each case opens the menu with some options, walks to one item and plays its actions there.
    // ChangeOptions is returned only when the last action altered a value. A volume of 90 raised
    // twice goes to 100 and then stays, so the second step returns None, and so does a reset when
    // the defaults are already set.
    TEST(Menu, LeftRightAndChooseStepEachOptionWithinItsRangeAndResetPutsBackTheDefaults)
    {
        struct sCase
        {
            const char* name;
            // Members a case does not name keep their defaults, so {} stands for the defaults as a
            // whole, with the frame rate cap off.
            sMenuOptions start;
            int downs;  // from the options' first item
            std::vector<eAction> actions;
            sMenuOptions expected;
            eMenuCommand lastCommand;
        };
        using enum eAction;
        // Steps down from Sound, in the order of the options page that the test above spells out.
        // An item added to that page shifts the ones after it here.
        constexpr int kSound = 0, kVolume = 1, kFullScreen = 2, kVsync = 3, kCap = 4, kFrameData = 5, kReset = 6,
                      kBack = 7;
        // Filled by position, so it depends on the order of the members. It has to differ from the
        // defaults, or the reset case would return None instead of ChangeOptions.
        const sMenuOptions changed{false, 50, true, true, 60, true};
        // Volume moves by 10 from where it is, without rounding to a multiple (75 becomes 65), and
        // stops at 0 and 100. The cap walks a list instead: from 75, which is not on it, left goes
        // to the next lower entry, 60, and from 30 it goes to off. On and off options flip whether
        // the action is left, right or choose, so left can turn full screen on.
        const sCase cases[] = {
            {"volume down a step", {.soundVolume = 70}, kVolume, {MenuLeft}, {.soundVolume = 60},
                eMenuCommand::ChangeOptions},
            {"volume up to the top", {.soundVolume = 90}, kVolume, {MenuRight, MenuRight}, {.soundVolume = 100},
                eMenuCommand::None},
            {"volume down to nothing", {.soundVolume = 10}, kVolume, {MenuLeft, MenuLeft}, {.soundVolume = 0},
                eMenuCommand::None},
            {"a volume between steps", {.soundVolume = 75}, kVolume, {MenuLeft}, {.soundVolume = 65},
                eMenuCommand::ChangeOptions},
            {"choose raises the volume", {.soundVolume = 50}, kVolume, {MenuChoose}, {.soundVolume = 60},
                eMenuCommand::ChangeOptions},
            {"cap from off", {}, kCap, {MenuRight}, {.maxFrameRate = 30}, eMenuCommand::ChangeOptions},
            {"cap up the list", {.maxFrameRate = 60}, kCap, {MenuRight, MenuRight}, {.maxFrameRate = 144},
                eMenuCommand::ChangeOptions},
            {"cap at the top stays", {.maxFrameRate = 240}, kCap, {MenuRight}, {.maxFrameRate = 240},
                eMenuCommand::None},
            {"cap down to off", {.maxFrameRate = 30}, kCap, {MenuLeft}, {}, eMenuCommand::ChangeOptions},
            {"a cap of the settings between steps", {.maxFrameRate = 75}, kCap, {MenuLeft}, {.maxFrameRate = 60},
                eMenuCommand::ChangeOptions},
            {"sound off", {}, kSound, {MenuRight}, {.isSoundOn = false}, eMenuCommand::ChangeOptions},
            {"full screen on", {}, kFullScreen, {MenuLeft}, {.isFullScreen = true}, eMenuCommand::ChangeOptions},
            {"vertical sync on and off", {}, kVsync, {MenuChoose, MenuChoose}, {}, eMenuCommand::ChangeOptions},
            {"frame data on", {}, kFrameData, {MenuRight}, {.isFrameDataShown = true}, eMenuCommand::ChangeOptions},
            {"frame data off and on", {.isFrameDataShown = true}, kFrameData, {MenuLeft, MenuChoose},
                {.isFrameDataShown = true}, eMenuCommand::ChangeOptions},
            {"reset to defaults", changed, kReset, {MenuChoose}, {}, eMenuCommand::ChangeOptions},
            {"reset with the defaults", {}, kReset, {MenuChoose}, {}, eMenuCommand::None},
            {"Left and Right on reset", changed, kReset, {MenuLeft, MenuRight}, changed, eMenuCommand::None},
            {"Back changes nothing", changed, kBack, {MenuLeft, MenuRight}, changed, eMenuCommand::None},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            cMenu menu;
            menu.Open(c.start);
            // Two downs and a choose open the options page at Sound, where the counting of downs
            // begins.
            menu.Take(eAction::MenuDown);
            menu.Take(eAction::MenuDown);
            menu.Take(eAction::MenuChoose);
            for (int i = 0; i < c.downs; ++i)
            {
                menu.Take(eAction::MenuDown);
            }
            // The answers to the walk are thrown away; only the case's own actions fill this.
            eMenuCommand command = eMenuCommand::None;
            for (const eAction action : c.actions)
            {
                command = menu.Take(action);
            }
            const sMenuOptions& options = menu.GetOptions();
            // Comparing the whole struct also catches a step that changes a neighbouring option.
            // The values are written out by hand because gtest can show a struct it has no printer
            // for only as raw bytes.
            EXPECT_TRUE(options == c.expected)
                << "sound " << options.isSoundOn << ", volume " << options.soundVolume << ", full screen "
                << options.isFullScreen << ", vsync " << options.isVsyncOn << ", cap " << options.maxFrameRate
                << ", frame data " << options.isFrameDataShown;
            // Checked apart from the values, since "vertical sync on and off" ends where it began
            // and must still return ChangeOptions for its last flip.
            EXPECT_EQ(command, c.lastCommand);
        }
    }
}
