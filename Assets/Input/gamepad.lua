-- The duel's gamepad mapping, as players know it from side-view fighting games: the left stick and the
-- D-pad walk; X (the left face button) strikes light, Y (top) heavy, B (right) dodges, A (bottom) jumps;
-- Back (View) restarts the round; Start pauses, the right shoulder button steps one frame while paused and
-- the left one shows the frame data; the left trigger steps back (held, it rewinds). The buttons are named by
-- their place on the pad.
-- The events each action delivers are the key bindings' (duel.lua): the gamepad holds the same actions.
return {
    -- The stick must be pushed more than a quarter of the way to a side before it walks, so a worn stick
    -- at rest doesn't drift the fighter.
    deadZone = 0.25,
    bindings = {
        { action = "MoveLeft",    controls = { "LeftStickLeft", "DPadLeft" } },
        { action = "MoveRight",   controls = { "LeftStickRight", "DPadRight" } },
        { action = "LightAttack", controls = { "X" } },
        { action = "HeavyAttack", controls = { "Y" } },
        { action = "Dodge",       controls = { "B" } },
        { action = "Jump",        controls = { "A" } },
        { action = "Restart",     controls = { "Back" } },
        { action = "Pause",       controls = { "Start" } },
        { action = "FrameStep",   controls = { "RightShoulder" } },
        { action = "FrameData",   controls = { "LeftShoulder" } },
        { action = "StepBack",    controls = { "LeftTrigger" } },
        -- Watching a replay, a press of the right stick takes the fighter over.
        { action = "TakeOver",    controls = { "RightStickPress" } },
    },
}
