#!/usr/bin/env bash
# Installs every Debian package that building, running, testing and packaging Vantrel needs: the Linux build,
# the Windows cross build (mingw-w64, and Wine to run its builders, tests and game), and the tools that make
# and check the Debian package. The run tests give the game its audio device through ALSA's library (libasound2),
# under Wine as on Linux.
# Runs as root (or through sudo); safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  liblua5.4-dev libsdl2-dev libx11-dev libxtst-dev libepoxy-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  glslang-tools
  clang-14 libclang-rt-14-dev
  xvfb xauth xfonts-base x11-utils xdotool imagemagick evilwm
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0 mesa-utils
  mingw-w64 lld wine wine64
  libasound2
  dpkg-dev file lintian desktop-file-utils
)

# The Windows build compiles Lua from Debian's source package (apt-get source): that needs a deb-src entry
# beside each deb entry of the system's own sources.
needs_sources() {
  ! grep -qsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list \
    /etc/apt/sources.list.d/*.list
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && ! needs_sources && exit 0

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=sudo; else
    echo "Vantrel needs these packages; run as root: apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
else SUDO=; fi

if needs_sources; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $SUDO tee /etc/apt/sources.list.d/vantrel-deb-src.sources >/dev/null
  else
    grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' |
      $SUDO tee /etc/apt/sources.list.d/vantrel-deb-src.list >/dev/null
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
[ ${#missing[@]} -eq 0 ] || $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
