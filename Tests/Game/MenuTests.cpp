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

    TEST(Menu, WalkingThePauseMenuChoosesItsItemsInOrderAndWrapsAtBothEnds)
    {
        struct sCase
        {
            const char* name;
            std::vector<eAction> actions;
            eMenuItem chosen;
            eMenuCommand lastCommand;
        };
        using enum eAction;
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
            {"into the options", {MenuDown, MenuDown, MenuChoose}, eMenuItem::Volume, eMenuCommand::None},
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
            menu.Take(eAction::MenuDown);
            menu.Open({});
            eMenuCommand command = eMenuCommand::None;
            for (const eAction action : c.actions)
            {
                command = menu.Take(action);
            }
            EXPECT_EQ(menu.GetChosenItem(), c.chosen) << c.name;
            EXPECT_EQ(command, c.lastCommand) << c.name;
        }
        cMenu menu;
        menu.Open({});
        EXPECT_EQ(Texts(menu), (std::vector<std::string>{"Resume", "Restart round", "Options", "Controls", "Quit"}));
        menu.Take(eAction::MenuDown);
        menu.Take(eAction::MenuDown);
        menu.Take(eAction::MenuChoose);
        EXPECT_EQ(Texts(menu), (std::vector<std::string>{"Volume", "Frame rate cap", "Frame data", "Reset to defaults", "Back"}));
        menu.Take(eAction::MenuBack);
        menu.Take(eAction::MenuDown);
        menu.Take(eAction::MenuChoose);
        EXPECT_EQ(Texts(menu), (std::vector<std::string>{"Move left", "Move right", "Light attack", "Heavy attack",
                                                         "Dodge", "Jump", "Pause", "Frame step", "Frame data",
                                                         "Reset to defaults", "Back"}));
        menu.Take(eAction::MenuDown);
        menu.Take(eAction::MenuDown);
        menu.Take(eAction::MenuChoose);
        EXPECT_EQ(menu.GetBindingRow(), cPlayerControls::FindRow(eAction::LightAttack));
        menu.StopBinding();
        EXPECT_EQ(menu.GetBindingRow(), kNoRow);
    }

    TEST(Menu, LeftRightAndChooseStepEachOptionWithinItsRangeAndResetPutsBackTheDefaults)
    {
        struct sCase
        {
            const char* name;
            sMenuOptions start;
            int downs;  // from the options' first item
            std::vector<eAction> actions;
            sMenuOptions expected;
            eMenuCommand lastCommand;
        };
        using enum eAction;
        const sCase cases[] = {
            {"volume down a step", {70, 0, false}, 0, {MenuLeft}, {60, 0, false}, eMenuCommand::ChangeOptions},
            {"volume up to the top", {90, 0, false}, 0, {MenuRight, MenuRight}, {100, 0, false}, eMenuCommand::None},
            {"volume down to nothing", {10, 0, false}, 0, {MenuLeft, MenuLeft}, {0, 0, false}, eMenuCommand::None},
            {"a volume between steps", {75, 0, false}, 0, {MenuLeft}, {65, 0, false}, eMenuCommand::ChangeOptions},
            {"choose raises the volume", {50, 0, false}, 0, {MenuChoose}, {60, 0, false},
                eMenuCommand::ChangeOptions},
            {"cap from off", {100, 0, false}, 1, {MenuRight}, {100, 30, false}, eMenuCommand::ChangeOptions},
            {"cap up the list", {100, 60, false}, 1, {MenuRight, MenuRight}, {100, 144, false},
                eMenuCommand::ChangeOptions},
            {"cap at the top stays", {100, 240, false}, 1, {MenuRight}, {100, 240, false}, eMenuCommand::None},
            {"cap down to off", {100, 30, false}, 1, {MenuLeft}, {100, 0, false}, eMenuCommand::ChangeOptions},
            {"a cap of the settings between steps", {100, 75, false}, 1, {MenuLeft}, {100, 60, false},
                eMenuCommand::ChangeOptions},
            {"frame data on", {100, 0, false}, 2, {MenuRight}, {100, 0, true}, eMenuCommand::ChangeOptions},
            {"frame data off and on", {100, 0, true}, 2, {MenuLeft, MenuChoose}, {100, 0, true},
                eMenuCommand::ChangeOptions},
            {"reset to defaults", {50, 60, true}, 3, {MenuChoose}, {100, 0, false}, eMenuCommand::ChangeOptions},
            {"reset with the defaults", {100, 0, false}, 3, {MenuChoose}, {100, 0, false}, eMenuCommand::None},
            {"Left and Right on reset", {50, 60, true}, 3, {MenuLeft, MenuRight}, {50, 60, true}, eMenuCommand::None},
            {"Back changes nothing", {50, 60, true}, 4, {MenuLeft, MenuRight}, {50, 60, true}, eMenuCommand::None},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            cMenu menu;
            menu.Open(c.start);
            menu.Take(eAction::MenuDown);
            menu.Take(eAction::MenuDown);
            menu.Take(eAction::MenuChoose);
            for (int i = 0; i < c.downs; ++i)
            {
                menu.Take(eAction::MenuDown);
            }
            eMenuCommand command = eMenuCommand::None;
            for (const eAction action : c.actions)
            {
                command = menu.Take(action);
            }
            EXPECT_EQ(menu.GetOptions().soundVolume, c.expected.soundVolume);
            EXPECT_EQ(menu.GetOptions().maxFrameRate, c.expected.maxFrameRate);
            EXPECT_EQ(menu.GetOptions().isFrameDataShown, c.expected.isFrameDataShown);
            EXPECT_EQ(command, c.lastCommand);
        }
    }
}
