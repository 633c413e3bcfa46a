-- A light attack: a small yellow diamond.
local Shapes = require "Shapes"
local mesh = Shapes.new()
Shapes.quad(mesh, { 0, 0, 0 }, { 0.15, 0.15, 0 }, { -0.15, 0.15, 0 }, { 250, 220, 70 })
return mesh
