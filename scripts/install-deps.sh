#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Vantrel on Linux needs.
# Runs as root (or through sudo); safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  liblua5.4-dev libsdl2-dev libepoxy-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  glslang-tools
  xvfb xauth xfonts-base x11-utils xdotool imagemagick
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0 mesa-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=sudo; else
    echo "Vantrel needs these packages; run as root: apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
else SUDO=; fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
