-- The stone floor, its top at y = 0, with a line where the fighters stand.
local Shapes = require "Shapes"
local mesh = Shapes.new()
Shapes.box(mesh, { -7, -0.3, -6 }, { 7, 0, 6 }, { 92, 84, 78 })
Shapes.quad(mesh, { 0, 0.004, 0 }, { 6.5, 0, 0 }, { 0, 0, -0.03 }, { 140, 128, 110 })
return mesh
