// The menus' logic on its own: which item each walk through them chooses and what choosing it asks for.

#include <Game/cMenu.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevrak::test
{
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
            {"down twice", {MenuDown, MenuDown}, eMenuItem::Quit, eMenuCommand::None},
            {"down past the last", {MenuDown, MenuDown, MenuDown}, eMenuItem::Resume, eMenuCommand::None},
            {"up past the first", {MenuUp}, eMenuItem::Quit, eMenuCommand::None},
            {"choose resume", {MenuChoose}, eMenuItem::Resume, eMenuCommand::Resume},
            {"choose restart", {MenuDown, MenuChoose}, eMenuItem::RestartRound, eMenuCommand::RestartRound},
            {"choose quit", {MenuUp, MenuChoose}, eMenuItem::Quit, eMenuCommand::Quit},
            {"back resumes", {MenuDown, MenuBack}, eMenuItem::RestartRound, eMenuCommand::Resume},
            {"left and right", {MenuLeft, MenuRight}, eMenuItem::Resume, eMenuCommand::None},
            {"not the menu's", {LightAttack, Pause}, eMenuItem::Resume, eMenuCommand::None},
        };
        for (const sCase& c : cases)
        {
            cMenu menu;
            menu.Take(eAction::MenuDown);
            menu.Open();
            eMenuCommand command = eMenuCommand::None;
            for (const eAction action : c.actions)
            {
                command = menu.Take(action);
            }
            EXPECT_EQ(menu.GetChosenItem(), c.chosen) << c.name;
            EXPECT_EQ(command, c.lastCommand) << c.name;
        }
        const cMenu menu;
        std::vector<std::string> texts;
        for (const eMenuItem item : menu.GetItems())
        {
            texts.emplace_back(cMenu::GetText(item));
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"Resume", "Restart round", "Quit"}));
    }
}
