-- The fighters: a blocky figure facing +x, its origin at the middle of the body, 0.75 above its feet.
-- The enemy uses the same figure; the game turns it to face the player.
local Shapes = require "Shapes"

local Dovik = {}

Dovik.palettes = {
  player = { body = { 60, 110, 210 }, limbs = { 40, 70, 150 }, head = { 230, 190, 150 }, visor = { 250, 240, 120 },
             blade = { 210, 225, 240 } },
  enemy = { body = { 190, 60, 50 }, limbs = { 120, 35, 35 }, head = { 150, 200, 120 }, visor = { 255, 120, 40 },
            blade = { 240, 170, 90 } },
  hurt = { body = { 255, 235, 235 }, limbs = { 255, 200, 200 }, head = { 255, 245, 245 }, visor = { 255, 80, 80 },
           blade = { 255, 255, 255 } },
  dead = { body = { 95, 95, 100 }, limbs = { 70, 70, 75 }, head = { 125, 125, 125 }, visor = { 40, 40, 40 },
           blade = { 110, 110, 110 } },
}

local poses = {}

function poses.stand(mesh, c)
  Shapes.box(mesh, { -0.16, -0.75, -0.1 }, { -0.02, -0.15, 0.1 }, c.limbs)
  Shapes.box(mesh, { 0.02, -0.75, -0.1 }, { 0.16, -0.15, 0.1 }, c.limbs)
  Shapes.box(mesh, { -0.2, -0.15, -0.15 }, { 0.2, 0.45, 0.15 }, c.body)
  Shapes.box(mesh, { -0.14, 0.5, -0.13 }, { 0.14, 0.8, 0.13 }, c.head)
  Shapes.box(mesh, { 0.14, 0.62, -0.08 }, { 0.17, 0.7, 0.08 }, c.visor)
  Shapes.box(mesh, { -0.06, -0.05, 0.15 }, { 0.06, 0.4, 0.25 }, c.limbs)
end

-- Arm and blade thrust forward at shoulder height.
function poses.attack(mesh, c)
  poses.stand(mesh, c)
  Shapes.box(mesh, { 0.2, 0.25, 0.15 }, { 0.7, 0.37, 0.25 }, c.limbs)
  Shapes.box(mesh, { 0.7, 0.28, 0.17 }, { 1.15, 0.34, 0.23 }, c.blade)
end

-- Crouched low and pulled back.
function poses.dodge(mesh, c)
  Shapes.box(mesh, { -0.3, -0.75, -0.1 }, { -0.12, -0.45, 0.1 }, c.limbs)
  Shapes.box(mesh, { 0.0, -0.75, -0.1 }, { 0.18, -0.45, 0.1 }, c.limbs)
  Shapes.box(mesh, { -0.3, -0.45, -0.15 }, { 0.1, 0.05, 0.15 }, c.body)
  Shapes.box(mesh, { -0.3, 0.1, -0.13 }, { -0.02, 0.4, 0.13 }, c.head)
  Shapes.box(mesh, { -0.02, 0.22, -0.08 }, { 0.01, 0.3, 0.08 }, c.visor)
end

-- Arm and blade raised high behind the head.
function poses.windup(mesh, c)
  poses.stand(mesh, c)
  Shapes.box(mesh, { -0.12, 0.4, 0.15 }, { 0.0, 1.0, 0.25 }, c.limbs)
  Shapes.box(mesh, { -0.45, 0.95, 0.17 }, { -0.03, 1.01, 0.23 }, c.blade)
end

-- A long, low sweep.
function poses.strike(mesh, c)
  poses.stand(mesh, c)
  Shapes.box(mesh, { 0.2, 0.1, 0.15 }, { 0.75, 0.22, 0.25 }, c.limbs)
  Shapes.box(mesh, { 0.75, 0.12, 0.17 }, { 1.4, 0.2, 0.23 }, c.blade)
end

function Dovik.build(paletteName, poseName)
  local mesh = Shapes.new()
  poses[poseName](mesh, Dovik.palettes[paletteName])
  return mesh
end

return Dovik
