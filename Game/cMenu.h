#pragma once

#include "eAction.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace tevrak
{
    enum class eMenuItem : uint8_t
    {
        Resume,
        RestartRound,
        Quit,
    };

    // What choosing an item asks of the menu's screen.
    enum class eMenuCommand : uint8_t
    {
        None,
        Resume,
        RestartRound,
        Quit,
    };

    // The menus as the player walks them: the page shown, its items and the one chosen. It knows nothing of the
    // duel or the window; its screen carries out the commands.
    class cMenu
    {
    public:
        // The pause menu with its first item chosen.
        void Open() { m_chosenIndex = 0; }
        // Up and down move the choice round the page's items; choose carries out the chosen item; back leaves
        // the pause menu as resume does. The other actions are not the menu's.
        eMenuCommand Take(eAction action);

        std::span<const eMenuItem> GetItems() const;
        size_t GetChosenIndex() const { return m_chosenIndex; }
        eMenuItem GetChosenItem() const { return GetItems()[m_chosenIndex]; }
        // What the item shows, as the player reads it.
        static const char* GetText(eMenuItem item);

    private:
        size_t m_chosenIndex = 0;
    };
}
