-- A dark oval just above the floor.
local Shapes = require "Shapes"
local mesh = Shapes.new()
Shapes.disc(mesh, { 0, 0.01, 0 }, 0.45, 0.18, 16, { 28, 26, 30 })
return mesh
