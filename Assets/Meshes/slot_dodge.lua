-- A dodge: a blue arrow pointing back to the left.
local Shapes = require "Shapes"
local mesh = Shapes.new()
local blue = { 80, 150, 250 }
Shapes.triangle(mesh, { -0.28, 0, 0 }, { -0.02, 0.25, 0 }, { -0.02, -0.25, 0 }, blue)
Shapes.quad(mesh, { 0.13, 0, 0 }, { 0.15, 0, 0 }, { 0, 0.09, 0 }, blue)
return mesh
