-- The hit spark: a bright octahedron crossed by two pale bars.
local Shapes = require "Shapes"
local mesh = Shapes.new()
Shapes.octahedron(mesh, { 0, 0, 0 }, 0.22, { 255, 230, 120 })
Shapes.box(mesh, { -0.06, -0.3, -0.06 }, { 0.06, 0.3, 0.06 }, { 255, 255, 230 })
Shapes.box(mesh, { -0.3, -0.06, -0.06 }, { 0.3, 0.06, 0.06 }, { 255, 255, 230 })
return mesh
