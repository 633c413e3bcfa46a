-- A cube of side 1 whose faces tell where they point: +z red, -z green, +x blue, -x yellow, +y white,
-- -y magenta.
local vertices, indices = {}, {}
local function face(center, u, v, color)
  local base = #vertices
  for _, corner in ipairs({ { -1, -1 }, { -1, 1 }, { 1, 1 }, { 1, -1 } }) do
    local p = {}
    for axis = 1, 3 do
      p[axis] = center[axis] + u[axis] * corner[1] + v[axis] * corner[2]
    end
    vertices[#vertices + 1] = { p[1], p[2], p[3], color[1], color[2], color[3], 255 }
  end
  for _, k in ipairs({ 0, 1, 2, 0, 2, 3 }) do
    indices[#indices + 1] = base + k
  end
end
-- u is the face's right and v its up as seen from outside, so u x v points out.
face({ 0, 0, 0.5 }, { 0.5, 0, 0 }, { 0, 0.5, 0 }, { 255, 0, 0 })
face({ 0, 0, -0.5 }, { -0.5, 0, 0 }, { 0, 0.5, 0 }, { 0, 255, 0 })
face({ 0.5, 0, 0 }, { 0, 0, -0.5 }, { 0, 0.5, 0 }, { 0, 0, 255 })
face({ -0.5, 0, 0 }, { 0, 0, 0.5 }, { 0, 0.5, 0 }, { 255, 255, 0 })
face({ 0, 0.5, 0 }, { 0.5, 0, 0 }, { 0, 0, -0.5 }, { 255, 255, 255 })
face({ 0, -0.5, 0 }, { 0.5, 0, 0 }, { 0, 0, 0.5 }, { 255, 0, 255 })
return { vertices = vertices, indices = indices }
