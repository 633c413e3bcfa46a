-- A pillar standing on y = 0, 4.4 high.
local Shapes = require "Shapes"
local mesh = Shapes.new()
local stone = { 150, 140, 125 }
Shapes.box(mesh, { -0.45, 0, -0.45 }, { 0.45, 0.25, 0.45 }, stone)
Shapes.box(mesh, { -0.32, 0.25, -0.32 }, { 0.32, 4.0, 0.32 }, { 170, 160, 145 })
Shapes.box(mesh, { -0.45, 4.0, -0.45 }, { 0.45, 4.4, 0.45 }, stone)
return mesh
