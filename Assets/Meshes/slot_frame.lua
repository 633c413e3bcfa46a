-- The frame of a queue slot with a dark backing; the icons sit 0.1 in front of it.
local Shapes = require "Shapes"
local mesh = Shapes.new()
Shapes.frame(mesh, { 0, 0, 0 }, 0.4, 0.06, { 200, 200, 210 })
Shapes.quad(mesh, { 0, 0, -0.02 }, { 0.4, 0, 0 }, { 0, 0.4, 0 }, { 30, 32, 45 })
return mesh
