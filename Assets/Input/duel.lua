-- The duel's key bindings: layout A (the window title's "Layout A: A/D move, J light, K heavy, L dodge,
-- Space jump"), with the mouse buttons, Shift and W as extra fighting keys. Movement is acted on while held;
-- everything else once per press.
return {
    { action = "MoveLeft",    events = { "Held" },    keys = { "A", "Left" } },
    { action = "MoveRight",   events = { "Held" },    keys = { "D", "Right" } },
    { action = "LightAttack", events = { "Pressed" }, keys = { "J", "MouseLeft" } },
    { action = "HeavyAttack", events = { "Pressed" }, keys = { "K", "MouseRight" } },
    { action = "Dodge",       events = { "Pressed" }, keys = { "L", "Shift" } },
    { action = "Jump",        events = { "Pressed" }, keys = { "Space", "W" } },
    { action = "Restart",     events = { "Pressed" }, keys = { "R" } },
    { action = "SwapLayout",  events = { "Pressed" }, keys = { "Tab" } },
    { action = "Quit",        events = { "Pressed" }, keys = { "Escape" } },
    -- Practice: pause, one simulation step at a time while paused, and the frame-data display; a step back
    -- at each press and, while held, one a simulation step (a rewind). In a replay both step keys, held,
    -- scrub forward or back.
    { action = "Pause",       events = { "Pressed" }, keys = { "P" } },
    { action = "FrameStep",   events = { "Pressed", "Held" }, keys = { "Period" } },
    { action = "FrameData",   events = { "Pressed" }, keys = { "F1" } },
    { action = "StepBack",    events = { "Pressed", "Held" }, keys = { "Comma" } },
    -- Save states: F5 saves the duel to the chosen slot, F9 loads it, F6 and F7 choose the slot before or
    -- after it.
    { action = "SaveState",         events = { "Pressed" }, keys = { "F5" } },
    { action = "LoadState",         events = { "Pressed" }, keys = { "F9" } },
    { action = "PreviousStateSlot", events = { "Pressed" }, keys = { "F6" } },
    { action = "NextStateSlot",     events = { "Pressed" }, keys = { "F7" } },
}
