#pragma once

#include "eAction.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace tevrak
{
    enum class eMenuItem : uint8_t
    {
        // The pause menu.
        Resume,
        RestartRound,
        Options,
        Quit,
        // The options.
        Sound,
        Volume,
        FullScreen,
        Vsync,
        FrameRateCap,
        FrameData,
        ResetToDefaults,
        Back,
    };

    // What choosing or changing an item asks of the menu's screen.
    enum class eMenuCommand : uint8_t
    {
        None,
        Resume,
        RestartRound,
        Quit,
        // GetOptions() holds new values for one or more of the options.
        ChangeOptions,
    };

    // The options the menus change, as they stand.
    struct sMenuOptions
    {
        bool isSoundOn = true;
        uint16_t soundVolume = 100;  // percent
        bool isFullScreen = false;
        bool isVsyncOn = false;
        uint16_t maxFrameRate = 0;  // frames a second; 0 for no cap
        bool isFrameDataShown = false;

        bool operator==(const sMenuOptions&) const = default;
    };

    // The menus as the player walks them: the page shown, its items, the one chosen and the options' values. It
    // knows nothing of the duel or the window; its screen carries out the commands.
    class cMenu
    {
    public:
        // The frame rate caps Left and Right step through; 0 is none.
        static constexpr uint16_t kFrameRateCaps[] = {0, 30, 60, 120, 144, 240};
        static constexpr uint16_t kVolumeStep = 10;

        // The pause menu with its first item chosen, the options as given.
        void Open(const sMenuOptions& options);
        // Up and down move the choice round the page's items; choose carries out the chosen item, or changes
        // its value as right does; left and right change the chosen option's value in place; reset to defaults
        // gives every option its default (sMenuOptions{}); back goes up a page, and from the pause menu back to
        // the duel as resume does. The other actions are not the menu's.
        eMenuCommand Take(eAction action);

        std::span<const eMenuItem> GetItems() const;
        size_t GetChosenIndex() const { return m_chosenIndex; }
        eMenuItem GetChosenItem() const { return GetItems()[m_chosenIndex]; }
        const sMenuOptions& GetOptions() const { return m_options; }
        // What the item shows, as the player reads it, without its value.
        static const char* GetText(eMenuItem item);

    private:
        enum class ePage : uint8_t
        {
            Pause,
            Options,
        };

        void ShowPage(ePage page, eMenuItem chosen);
        // False when the value is already at its end.
        bool ChangeValue(eMenuItem item, int direction);

        ePage m_page = ePage::Pause;
        size_t m_chosenIndex = 0;
        sMenuOptions m_options;
    };
}
