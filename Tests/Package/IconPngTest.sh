#!/usr/bin/env bash
# The icon builder's PNG shows the same pixels as its bitmap, read back by an independent decoder
# (ImageMagick's): for the game's own icon, and for a picture large enough that its image data spans several
# deflate blocks.
#   IconPngTest.sh BUILD_ICON GAME_ICON.lua
set -euo pipefail
build_icon=$1
game_icon=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 200 x 90 pixels of four colours, one of them half transparent: 90 rows of 801 bytes, past 65535.
{
  echo 'local rows = {}'
  echo 'for y = 1, 90 do'
  echo '  local row = {}'
  echo '  for x = 1, 200 do row[x] = ({"a", "b", "c", "."})[(x * 7 + y * 3) % 4 + 1] end'
  echo '  rows[y] = table.concat(row)'
  echo 'end'
  echo 'return { palette = {'
  echo '  { symbol = ".", color = "00000000" }, { symbol = "a", color = "FF000080" },'
  echo '  { symbol = "b", color = "12ABEFFF" }, { symbol = "c", color = "FEDCBAFF" },'
  echo '}, rows = rows }'
} >"$work/large.lua"

failures=0
for icon in "$game_icon" "$work/large.lua"; do
  "$build_icon" "$icon" "$work/icon.png"
  "$build_icon" "$icon" "$work/icon.bmp"
  rm -f "$work/png.rgba" "$work/bmp.rgba"
  if convert "$work/icon.png" rgba:"$work/png.rgba" && convert "$work/icon.bmp" rgba:"$work/bmp.rgba" &&
    [ -s "$work/png.rgba" ] && cmp -s "$work/png.rgba" "$work/bmp.rgba"; then
    echo "ok: $(basename "$icon"): $(identify -format '%m %w x %h' "$work/icon.png") matches the bitmap"
  else
    echo "FAILED: $(basename "$icon"): the PNG cannot be read, or its pixels differ from the bitmap's" >&2
    failures=$((failures + 1))
  fi
done
exit $failures
