/*
 * Turns menu actions into moves within three fixed item lists, edits of a private copy of the
 * options, and commands for the caller to carry out. Take() is where actions come in: it moves the
 * choice, opens a page through ShowPage(), edits a value through ChangeValue() or starts the wait
 * for a key. The chosen index counts within the list GetItems() gives for the page shown, so page
 * and index have to change together. Open() comes first on each showing, since it brings in the
 * current options and drops a wait left over from before.
 */
#include "cMenu.h"

#include <algorithm>

namespace tevrak
{
    namespace
    {
        // The order here is the order on screen, and a position in the list is what m_chosenIndex
        // holds.
        constexpr eMenuItem kPauseItems[] = {eMenuItem::Resume, eMenuItem::RestartRound, eMenuItem::Options,
                                             eMenuItem::Controls, eMenuItem::Quit};
        constexpr eMenuItem kOptionItems[] = {eMenuItem::Sound,        eMenuItem::Volume,    eMenuItem::FullScreen,
                                              eMenuItem::Vsync,        eMenuItem::FrameRateCap, eMenuItem::FrameData,
                                              eMenuItem::ResetToDefaults, eMenuItem::Back};
        constexpr eMenuItem kControlItems[] = {
            eMenuItem::BindMoveLeft,  eMenuItem::BindMoveRight, eMenuItem::BindLightAttack, eMenuItem::BindHeavyAttack,
            eMenuItem::BindDodge,     eMenuItem::BindJump,      eMenuItem::BindPause,       eMenuItem::BindFrameStep,
            eMenuItem::BindFrameData, eMenuItem::ResetToDefaults, eMenuItem::Back};
        // Nine bindable actions plus reset and back make the 11 entries. This catches a forgotten
        // row but not a wrong order, which GetBindRow() relies on.
        static_assert(std::size(kControlItems) == kBindableActionCount + 2);

        // The cap after (direction 1) or before (-1) the given one in the list; a cap between two steps to the
        // next in the direction. The same cap at either end.
        uint16_t StepFrameRateCap(const uint16_t cap, const int direction)
        {
            const auto& caps = cMenu::kFrameRateCaps;
            if (direction > 0)
            {
                // The first cap strictly above the given one: 60 gives 120, and so does 100, which
                // isn't in the list. From 240 nothing is above, so the cap stays. This needs the
                // list in ascending order.
                const auto next = std::upper_bound(std::begin(caps), std::end(caps), cap);
                return next == std::end(caps) ? cap : *next;
            }
            // The first cap not below the given one, then one back: 144 gives 120, and 100 finds
            // 120 and gives 60. From 30 it reaches 0, which is no cap at all.
            const auto first = std::lower_bound(std::begin(caps), std::end(caps), cap);
            return first == std::begin(caps) ? cap : *(first - 1);
        }
    }

    size_t cMenu::GetBindRow(const eMenuItem item)
    {
        // Works by subtraction, so the Bind enumerators must stay consecutive and in
        // kBindableActions' order. BindDodge, the fifth of them, gives row 4. The lower bound is
        // tested before subtracting because the unsigned difference would wrap for the items
        // before BindMoveLeft.
        const auto first = static_cast<size_t>(eMenuItem::BindMoveLeft);
        const auto index = static_cast<size_t>(item);
        return index >= first && index < first + kBindableActionCount ? index - first : kNoRow;
    }

    void cMenu::Open(const sMenuOptions& options)
    {
        m_options = options;
        m_bindingRow = kNoRow;
        ShowPage(ePage::Pause, eMenuItem::Resume);
    }

    void cMenu::ShowPage(const ePage page, const eMenuItem chosen)
    {
        // The page is set first because GetItems() answers for the current page. The chosen item
        // must be on that page: a missing one would leave the index at the list's size, and
        // GetChosenItem() would read past the end.
        m_page = page;
        const auto items = GetItems();
        m_chosenIndex = static_cast<size_t>(std::find(items.begin(), items.end(), chosen) - items.begin());
    }

    void cMenu::Choose(const size_t index)
    {
        // The row waiting for a key stays the chosen one, so a pointer moving over the menu can't
        // shift the choice away from it.
        if (index < GetItems().size() && m_bindingRow == kNoRow)
        {
            m_chosenIndex = index;
        }
    }

    std::span<const eMenuItem> cMenu::GetItems() const
    {
        // The spans view constant arrays that last as long as the program, so a caller may keep
        // one across a page change; it then still shows the old page's items.
        switch (m_page)
        {
        case ePage::Options:
            return kOptionItems;
        case ePage::Controls:
            return kControlItems;
        case ePage::Pause:
            break;
        }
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
        case eMenuItem::Options:
            return "Options";
        case eMenuItem::Controls:
            return "Controls";
        case eMenuItem::Quit:
            return "Quit";
        case eMenuItem::BindMoveLeft:
            return "Move left";
        case eMenuItem::BindMoveRight:
            return "Move right";
        case eMenuItem::BindLightAttack:
            return "Light attack";
        case eMenuItem::BindHeavyAttack:
            return "Heavy attack";
        case eMenuItem::BindDodge:
            return "Dodge";
        case eMenuItem::BindJump:
            return "Jump";
        case eMenuItem::BindPause:
            return "Pause";
        case eMenuItem::BindFrameStep:
            return "Frame step";
        case eMenuItem::Sound:
            return "Sound";
        case eMenuItem::Volume:
            return "Volume";
        case eMenuItem::FullScreen:
            return "Full screen";
        case eMenuItem::Vsync:
            return "Vertical sync";
        case eMenuItem::FrameRateCap:
            return "Frame rate cap";
        // The option and the bindable action share one label; they are on different pages, so the
        // player never sees both at once.
        case eMenuItem::FrameData:
        case eMenuItem::BindFrameData:
            return "Frame data";
        case eMenuItem::ResetToDefaults:
            return "Reset to defaults";
        case eMenuItem::Back:
            return "Back";
        }
        return "";
    }

    bool cMenu::ChangeValue(const eMenuItem item, const int direction)
    {
        // Edits a copy and compares it at the end, so a value already at its limit reports no
        // change and the caller applies nothing.
        sMenuOptions changed = m_options;
        switch (item)
        {
        // A switch flips whichever the direction is, so left and right do the same to it.
        case eMenuItem::Sound:
            changed.isSoundOn = !m_options.isSoundOn;
            break;
        case eMenuItem::FullScreen:
            changed.isFullScreen = !m_options.isFullScreen;
            break;
        case eMenuItem::Vsync:
            changed.isVsyncOn = !m_options.isVsyncOn;
            break;
        case eMenuItem::Volume:
            // Clamped at both ends: 95 goes up to 100, and 5 goes down to 0. The test before
            // subtracting matters because 5 - 10 stored in an unsigned 16-bit value would become a
            // huge volume.
            changed.soundVolume = direction > 0 ? std::min<uint16_t>(m_options.soundVolume + kVolumeStep, 100)
                                  : m_options.soundVolume < kVolumeStep ? uint16_t{0}
                                                                        : m_options.soundVolume - kVolumeStep;
            break;
        case eMenuItem::FrameRateCap:
            changed.maxFrameRate = StepFrameRateCap(m_options.maxFrameRate, direction);
            break;
        case eMenuItem::FrameData:
            changed.isFrameDataShown = !m_options.isFrameDataShown;
            break;
        // Items without a value, such as Back or a bindable action, ignore left and right.
        default:
            return false;
        }
        const bool isChanged = changed != m_options;
        m_options = changed;
        return isChanged;
    }

    eMenuCommand cMenu::Take(const eAction action)
    {
        const size_t count = GetItems().size();
        const eMenuItem chosen = GetChosenItem();
        // While a key is awaited every action ends here, so walking, choosing and changing values
        // are all held off. Back only cancels the wait and leaves the page as it is.
        if (m_bindingRow != kNoRow)
        {
            if (action == eAction::MenuBack)
            {
                m_bindingRow = kNoRow;
            }
            return eMenuCommand::None;
        }
        switch (action)
        {
        case eAction::MenuUp:
            // Adding count before taking 1 keeps the unsigned index from passing below zero: from
            // 0 of 5 items, (0 + 5 - 1) % 5 is 4, the last one.
            m_chosenIndex = (m_chosenIndex + count - 1) % count;
            return eMenuCommand::None;
        case eAction::MenuDown:
            m_chosenIndex = (m_chosenIndex + 1) % count;
            return eMenuCommand::None;
        case eAction::MenuLeft:
        case eAction::MenuRight:
            return ChangeValue(chosen, action == eAction::MenuRight ? 1 : -1) ? eMenuCommand::ChangeOptions
                                                                             : eMenuCommand::None;
        case eAction::MenuBack:
            if (m_page == ePage::Pause)
            {
                return eMenuCommand::Resume;
            }
            // Returns to the pause menu with the entry that led here chosen, so the player carries
            // on from where they left it.
            ShowPage(ePage::Pause, m_page == ePage::Options ? eMenuItem::Options : eMenuItem::Controls);
            return eMenuCommand::None;
        case eAction::MenuChoose:
            break;
        default:
            return eMenuCommand::None;
        }
        switch (chosen)
        {
        case eMenuItem::Resume:
            return eMenuCommand::Resume;
        case eMenuItem::RestartRound:
            return eMenuCommand::RestartRound;
        case eMenuItem::Quit:
            return eMenuCommand::Quit;
        case eMenuItem::Options:
            ShowPage(ePage::Options, eMenuItem::Sound);
            return eMenuCommand::None;
        case eMenuItem::Controls:
            ShowPage(ePage::Controls, eMenuItem::BindMoveLeft);
            return eMenuCommand::None;
        case eMenuItem::Back:
            // Only the two inner pages list Back, and no key is awaited at this point, so this
            // goes up to the pause menu and never resumes the duel.
            return Take(eAction::MenuBack);
        case eMenuItem::ResetToDefaults:
        {
            // Both inner pages have this item. The key bindings aren't held here, so for them only
            // a command goes out, while the options are reset on the spot.
            if (m_page == ePage::Controls)
            {
                return eMenuCommand::ResetControls;
            }
            const bool isChanged = m_options != sMenuOptions{};
            m_options = {};
            return isChanged ? eMenuCommand::ChangeOptions : eMenuCommand::None;
        }
        default:
            // A bindable action only starts the wait and returns no command; the caller learns of
            // it from GetBindingRow(). What remains are the options, which choosing changes as
            // right does, so choosing Volume at 100 does nothing.
            if (const size_t row = GetBindRow(chosen); row != kNoRow)
            {
                m_bindingRow = row;
                return eMenuCommand::None;
            }
            return ChangeValue(chosen, 1) ? eMenuCommand::ChangeOptions : eMenuCommand::None;
        }
    }
}
