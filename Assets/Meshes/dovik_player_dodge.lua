-- Lighter while the dodge makes the player untouchable.
local Dovik = require "Dovik"
Dovik.palettes.dodge = { body = { 150, 190, 255 }, limbs = { 120, 160, 230 }, head = { 240, 220, 200 },
                         visor = { 255, 255, 200 }, blade = { 230, 240, 250 } }
return Dovik.build("dodge", "dodge")
