#pragma once

#include "eAction.h"

#include <Input/InputTypes.h>

#include <cstdint>

namespace tevrak
{
    // What an action asks of the application around a screen: the key layout and the window are the shell's.
    enum class eScreenRequest : uint8_t
    {
        None,
        SwapLayout,
        Quit,
        // The menus may have changed the shell's options.
        ApplyOptions,
        // The menus changed the player's controls: the bindings take them and the keys file keeps them.
        ApplyControls,
    };

    // What the shell tells a screen about the frame it submits.
    struct sScreenFrame
    {
        float aspectRatio = 1.0f;  // the frame's width over its height
        bool isLayoutB = false;    // the key layout the HUD names
    };

    // One of the game's screens: it takes the frame's actions, runs the simulation's steps and draws itself. The
    // shell drives the current one on the loop thread; a screen over another (a menu over the duel) forwards to it
    // what it does not take itself.
    class iScreen
    {
    public:
        // Before the frame's actions arrive: held actions are delivered again in every frame that holds them.
        virtual void BeginFrameInput() = 0;
        virtual eScreenRequest OnAction(eAction action, Input::eEvent event) = 0;
        virtual void Step(float periodSeconds) = 0;
        // Appends the screen to the render data being submitted.
        virtual void Submit(const sScreenFrame& frame) = 0;

    protected:
        ~iScreen() = default;
    };
}
