#include "cMenuScreen.h"

#include <Logging/Logging.h>

#include <cstdio>

namespace tevrak
{
    namespace
    {
        using Graphics::eTextAlignment;
        using Graphics::sTextPlacement;

        // Right of the fighters as a round starts and below the pause's hint, clear of the frame data on the
        // left; heights are fractions of the frame's height (2 units from bottom to top).
        constexpr float kItemsLeft = 0.12f;
        constexpr float kMarkerLeft = 0.07f;
        constexpr float kItemsTop = 0.26f;
        constexpr float kItemHeight = 0.035f;
        constexpr float kItemSpacing = 0.09f;

        bool IsSwitchOn(const eMenuItem item, const sMenuOptions& options)
        {
            switch (item)
            {
            case eMenuItem::Sound:
                return options.isSoundOn;
            case eMenuItem::FullScreen:
                return options.isFullScreen;
            case eMenuItem::Vsync:
                return options.isVsyncOn;
            default:
                return options.isFrameDataShown;
            }
        }

        // The item's text with its value, if it has one, into text.
        const char* WriteItemText(char* const text, const size_t size, const eMenuItem item,
                                  const sMenuOptions& options)
        {
            const char* const name = cMenu::GetText(item);
            switch (item)
            {
            case eMenuItem::Volume:
                std::snprintf(text, size, "%s   < %u >", name, static_cast<unsigned>(options.soundVolume));
                return text;
            case eMenuItem::FrameRateCap:
                if (options.maxFrameRate == 0)
                {
                    std::snprintf(text, size, "%s   < off >", name);
                }
                else
                {
                    std::snprintf(text, size, "%s   < %u >", name, static_cast<unsigned>(options.maxFrameRate));
                }
                return text;
            case eMenuItem::Sound:
            case eMenuItem::FullScreen:
            case eMenuItem::Vsync:
            case eMenuItem::FrameData:
                std::snprintf(text, size, "%s   < %s >", name, IsSwitchOn(item, options) ? "on" : "off");
                return text;
            default:
                return name;
            }
        }
    }

    eScreenRequest cMenuScreen::OnAction(const eAction action, const Input::eEvent event)
    {
        if (!IsMenuAction(action))
        {
            return m_duelScreen.OnAction(action, event);
        }
        if (event != Input::eEvent::Pressed)
        {
            return eScreenRequest::None;
        }
        switch (m_menu.Take(action))
        {
        case eMenuCommand::Resume:
            return m_duelScreen.OnAction(eAction::Pause, Input::eEvent::Pressed);
        case eMenuCommand::RestartRound:
            return m_duelScreen.OnAction(eAction::Restart, Input::eEvent::Pressed);
        case eMenuCommand::Quit:
            return eScreenRequest::Quit;
        case eMenuCommand::ChangeOptions:
        {
            const bool isShown = m_menu.GetOptions().isFrameDataShown;
            if (isShown != m_duelScreen.GetSession().IsFrameDataShown())
            {
                m_duelScreen.GetSession().ShowFrameData(isShown);
                Logging::WriteMessage("Set frameData to %s", isShown ? "true" : "false");
            }
            return eScreenRequest::ApplyOptions;
        }
        case eMenuCommand::None:
            break;
        }
        return eScreenRequest::None;
    }

    void cMenuScreen::Submit(const sScreenFrame& frame)
    {
        m_duelScreen.Submit(frame);
        const Graphics::cFont& font = m_duelScreen.GetView().GetFont();
        if (!font.IsLoaded())
        {
            return;
        }
        const auto items = m_menu.GetItems();
        for (size_t i = 0; i < items.size(); ++i)
        {
            const float top = kItemsTop - static_cast<float>(i) * kItemSpacing;
            font.Submit(WriteItemText(m_itemText, sizeof(m_itemText), items[i], m_menu.GetOptions()),
                        sTextPlacement{kItemsLeft, top, kItemHeight, frame.aspectRatio, eTextAlignment::Left});
            if (i == m_menu.GetChosenIndex())
            {
                font.Submit(">", sTextPlacement{kMarkerLeft, top, kItemHeight, frame.aspectRatio, eTextAlignment::Left});
            }
        }
    }
}
