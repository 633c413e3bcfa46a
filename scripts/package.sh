#!/usr/bin/env bash
# Builds the release of Vantrel for Linux and for Windows, runs the tests that matter for packaging, and
# leaves the packages a player installs in one folder:
#   scripts/package.sh [OUTPUT_DIR]      (default: build/packages)
#   OUTPUT_DIR/vantrel_<version>_<arch>.deb   the Debian package (apt-get install ./vantrel_*.deb)
#   OUTPUT_DIR/Vantrel.zip                    the Windows game: unpack anywhere and start vantrel.exe
# The release builds live in build/linux-release and build/windows-release (VANTREL_LINUX_BUILD and
# VANTREL_WINDOWS_BUILD choose other folders).
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build/packages}
linux=${VANTREL_LINUX_BUILD:-build/linux-release}
windows=${VANTREL_WINDOWS_BUILD:-build/windows-release}
jobs=$(nproc)
export LIBGL_ALWAYS_SOFTWARE=1

bash scripts/install-deps.sh

echo "=== Linux release: configure, build and test ($linux)"
cmake --preset linux-release -B "$linux" >/dev/null
cmake --build "$linux" -j "$jobs"
# The game end to end from its data, its start-up with the real data files, the built data and the settings.
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
  ctest --test-dir "$linux" --output-on-failure --timeout 300 -R '(cGameRunTest|cSceneTest|cInputDataTest|BuiltData|UserSettings)'

echo "=== Windows release: configure and build ($windows)"
cmake --preset windows-release -B "$windows" -DTEVRAK_BUILD_TESTS=OFF >/dev/null
cmake --build "$windows" -j "$jobs" --target package_windows
# The zip must run on a bare Windows: the game may import only the system's own DLLs (the zip itself is
# tested below, with the game run from it under Wine).
cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DPROGRAM="$windows/package/Vantrel/vantrel.exe" \
  -P Tests/Game/SystemDllsOnly.cmake

echo "=== packages in $out"
rm -rf "$out"
mkdir -p "$out"
cpack --config "$linux/CPackConfig.cmake" -B "$out/cpack"
mv "$out"/cpack/vantrel_*.deb "$out"/
rm -rf "$out/cpack"
cp "$windows/package/Vantrel.zip" "$out"/
bash packaging/test-package.sh "$linux" "$out"/vantrel_*.deb
bash packaging/test-windows-zip.sh "$windows" "$out/Vantrel.zip"

echo "=== done:"
ls -l "$out"
