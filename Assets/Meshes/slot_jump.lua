-- A jump: a green triangle pointing up.
local Shapes = require "Shapes"
local mesh = Shapes.new()
Shapes.triangle(mesh, { -0.25, -0.2, 0 }, { 0, 0.25, 0 }, { 0.25, -0.2, 0 }, { 90, 210, 100 })
return mesh
