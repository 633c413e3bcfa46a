#pragma once

#include "cPlayerControls.h"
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
        Controls,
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
        // The controls: one item for each bindable action, in kBindableActions' order, then reset to defaults
        // and back.
        BindMoveLeft,
        BindMoveRight,
        BindLightAttack,
        BindHeavyAttack,
        BindDodge,
        BindJump,
        BindPause,
        BindFrameStep,
        BindFrameData,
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
        // The player's controls go back to their defaults.
        ResetControls,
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
        // the duel as resume does. Choosing a bindable action waits for its new key, and then only back (which
        // stops waiting) is taken. The other actions are not the menu's.
        eMenuCommand Take(eAction action);
        // Chooses the page's item at index, as walking to it would; ignored past the last one or while waiting
        // for a key.
        void Choose(size_t index);
        // The row of kBindableActions waiting for its new key or button, or kNoRow.
        size_t GetBindingRow() const { return m_bindingRow; }
        // The key or button has been taken (or refused): the menu is walked again.
        void StopBinding() { m_bindingRow = kNoRow; }

        std::span<const eMenuItem> GetItems() const;
        size_t GetChosenIndex() const { return m_chosenIndex; }
        eMenuItem GetChosenItem() const { return GetItems()[m_chosenIndex]; }
        const sMenuOptions& GetOptions() const { return m_options; }
        bool IsOnControls() const { return m_page == ePage::Controls; }
        // What the item shows, as the player reads it, without its value.
        static const char* GetText(eMenuItem item);
        // The row of kBindableActions an item binds, or kNoRow; and the item of a row.
        static size_t GetBindRow(eMenuItem item);
        static eMenuItem GetBindItem(size_t row)
        {
            return static_cast<eMenuItem>(static_cast<size_t>(eMenuItem::BindMoveLeft) + row);
        }

    private:
        enum class ePage : uint8_t
        {
            Pause,
            Options,
            Controls,
        };

        void ShowPage(ePage page, eMenuItem chosen);
        // False when the value is already at its end.
        bool ChangeValue(eMenuItem item, int direction);

        ePage m_page = ePage::Pause;
        size_t m_chosenIndex = 0;
        sMenuOptions m_options;
        size_t m_bindingRow = kNoRow;
    };
}
