#include "cMenu.h"

namespace tevrak
{
    namespace
    {
        constexpr eMenuItem kPauseItems[] = {eMenuItem::Resume, eMenuItem::RestartRound, eMenuItem::Quit};

        eMenuCommand GetCommand(const eMenuItem item)
        {
            switch (item)
            {
            case eMenuItem::Resume:
                return eMenuCommand::Resume;
            case eMenuItem::RestartRound:
                return eMenuCommand::RestartRound;
            case eMenuItem::Quit:
                return eMenuCommand::Quit;
            }
            return eMenuCommand::None;
        }
    }

    std::span<const eMenuItem> cMenu::GetItems() const
    {
        return kPauseItems;
    }

    const char* cMenu::GetText(const eMenuItem item)
    {
        switch (item)
        {
        case eMenuItem::Resume:
            return "Resume";
        case eMenuItem::RestartRound:
            return "Restart round";
        case eMenuItem::Quit:
            return "Quit";
        }
        return "";
    }

    eMenuCommand cMenu::Take(const eAction action)
    {
        const size_t count = GetItems().size();
        switch (action)
        {
        case eAction::MenuUp:
            m_chosenIndex = (m_chosenIndex + count - 1) % count;
            return eMenuCommand::None;
        case eAction::MenuDown:
            m_chosenIndex = (m_chosenIndex + 1) % count;
            return eMenuCommand::None;
        case eAction::MenuChoose:
            return GetCommand(GetChosenItem());
        case eAction::MenuBack:
            return eMenuCommand::Resume;
        default:
            return eMenuCommand::None;
        }
    }
}
