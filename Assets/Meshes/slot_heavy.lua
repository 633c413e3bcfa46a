-- A heavy attack: a large red square.
local Shapes = require "Shapes"
local mesh = Shapes.new()
Shapes.quad(mesh, { 0, 0, 0 }, { 0.25, 0, 0 }, { 0, 0.25, 0 }, { 230, 60, 50 })
return mesh
