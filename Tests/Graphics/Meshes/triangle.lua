-- A red triangle facing +z, corners clockwise as seen from the front, centred on the origin.
return {
  vertices = {
    { -0.5, -0.5, 0, 255, 0, 0, 255 },
    { 0, 0.5, 0, 255, 0, 0, 255 },
    { 0.5, -0.5, 0, 255, 0, 0, 255 },
  },
  indices = { 0, 1, 2 },
}
