local Shapes = require "Shapes"
local mesh = Shapes.new()
Shapes.box(mesh, { -0.11, -0.11, -0.02 }, { 0.11, 0.11, 0.02 }, { 55, 55, 65 })
return mesh
