-- Helpers for mesh sources: each adds faces to a mesh table of the form the mesh builder reads.
-- Positions are in the object's own space (x right, y up, z toward the camera); a colour is
-- {red, green, blue[, alpha]} from 0 to 255. Front faces are clockwise as seen from outside.
local Shapes = {}

function Shapes.new()
  return { vertices = {}, indices = {} }
end

local function shaded(color, factor)
  local function channel(value)
    return math.max(0, math.min(255, math.floor(value * factor + 0.5)))
  end
  return { channel(color[1]), channel(color[2]), channel(color[3]), color[4] or 255 }
end
Shapes.shaded = shaded

local function addVertex(mesh, p, color)
  local c = shaded(color, 1)
  mesh.vertices[#mesh.vertices + 1] = { p[1], p[2], p[3], c[1], c[2], c[3], c[4] }
  return #mesh.vertices - 1
end

local function add(a, b, s) return { a[1] + b[1] * s, a[2] + b[2] * s, a[3] + b[3] * s } end

-- A parallelogram around center, spanned by the half-extents u (its right) and v (its up) as seen from its
-- front; its front faces the direction u x v.
function Shapes.quad(mesh, center, u, v, color)
  local bottomLeft = addVertex(mesh, add(add(center, u, -1), v, -1), color)
  local topLeft = addVertex(mesh, add(add(center, u, -1), v, 1), color)
  local topRight = addVertex(mesh, add(add(center, u, 1), v, 1), color)
  local bottomRight = addVertex(mesh, add(add(center, u, 1), v, -1), color)
  local i = mesh.indices
  for _, index in ipairs({ bottomLeft, topLeft, topRight, bottomLeft, topRight, bottomRight }) do
    i[#i + 1] = index
  end
end

-- An axis-aligned box between the corners min and max; its top is lit, its sides darker, its bottom darkest.
function Shapes.box(mesh, min, max, color)
  local c = { (min[1] + max[1]) / 2, (min[2] + max[2]) / 2, (min[3] + max[3]) / 2 }
  local hx, hy, hz = (max[1] - min[1]) / 2, (max[2] - min[2]) / 2, (max[3] - min[3]) / 2
  Shapes.quad(mesh, { c[1], c[2], c[3] + hz }, { hx, 0, 0 }, { 0, hy, 0 }, shaded(color, 0.9))
  Shapes.quad(mesh, { c[1], c[2], c[3] - hz }, { -hx, 0, 0 }, { 0, hy, 0 }, shaded(color, 0.6))
  Shapes.quad(mesh, { c[1] + hx, c[2], c[3] }, { 0, 0, -hz }, { 0, hy, 0 }, shaded(color, 0.75))
  Shapes.quad(mesh, { c[1] - hx, c[2], c[3] }, { 0, 0, hz }, { 0, hy, 0 }, shaded(color, 0.7))
  Shapes.quad(mesh, { c[1], c[2] + hy, c[3] }, { hx, 0, 0 }, { 0, 0, -hz }, shaded(color, 1.0))
  Shapes.quad(mesh, { c[1], c[2] - hy, c[3] }, { hx, 0, 0 }, { 0, 0, hz }, shaded(color, 0.45))
end

-- A flat disc of the given radii lying on y = height, facing up.
function Shapes.disc(mesh, center, radiusX, radiusZ, sides, color)
  local middle = addVertex(mesh, center, color)
  local first = #mesh.vertices
  for k = 0, sides - 1 do
    local angle = 2 * math.pi * k / sides
    addVertex(mesh, { center[1] + radiusX * math.cos(angle), center[2], center[3] + radiusZ * math.sin(angle) }, color)
  end
  for k = 0, sides - 1 do
    -- Seen from above (+y), increasing angle runs from +x toward +z, which is clockwise on screen.
    local i = mesh.indices
    i[#i + 1] = middle
    i[#i + 1] = first + k
    i[#i + 1] = first + (k + 1) % sides
  end
end

-- An octahedron around center with the given half-extents, one colour per half.
function Shapes.octahedron(mesh, center, radius, color)
  local axes = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } }
  for sx = -1, 1, 2 do
    for sy = -1, 1, 2 do
      for sz = -1, 1, 2 do
        local a = add(center, axes[1], radius * sx)
        local b = add(center, axes[2], radius * sy)
        local c = add(center, axes[3], radius * sz)
        -- Clockwise from outside: the right-hand normal of (a, b, c) must point inward.
        local flip = sx * sy * sz > 0
        local tint = shaded(color, (sy > 0) and 1.0 or 0.7)
        local ia = addVertex(mesh, a, tint)
        local ib = addVertex(mesh, b, tint)
        local ic = addVertex(mesh, c, tint)
        local i = mesh.indices
        if flip then
          i[#i + 1], i[#i + 2], i[#i + 3] = ia, ic, ib
        else
          i[#i + 1], i[#i + 2], i[#i + 3] = ia, ib, ic
        end
      end
    end
  end
end

-- A square outline of the given outer half-size and border width, facing +z.
function Shapes.frame(mesh, center, halfSize, border, color)
  local h, b = halfSize, border / 2
  local x, y, z = center[1], center[2], center[3]
  Shapes.quad(mesh, { x, y + h - b, z }, { h, 0, 0 }, { 0, b, 0 }, color)
  Shapes.quad(mesh, { x, y - h + b, z }, { h, 0, 0 }, { 0, b, 0 }, color)
  Shapes.quad(mesh, { x - h + b, y, z }, { b, 0, 0 }, { 0, h - 2 * b, 0 }, color)
  Shapes.quad(mesh, { x + h - b, y, z }, { b, 0, 0 }, { 0, h - 2 * b, 0 }, color)
end

-- A triangle facing +z from three corners given in clockwise order as seen from the front.
function Shapes.triangle(mesh, a, b, c, color)
  local i = mesh.indices
  local ia, ib, ic = addVertex(mesh, a, color), addVertex(mesh, b, color), addVertex(mesh, c, color)
  i[#i + 1], i[#i + 2], i[#i + 3] = ia, ib, ic
end

return Shapes
