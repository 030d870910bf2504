#!/usr/bin/env bash
# Cross-builds tilecut and its tests for 64-bit Windows with MinGW-w64 and runs
# every test under Wine. Warnings are errors. tilecut-view is left out: there
# is no libpng for MinGW-w64 among Debian's packages.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows
jobs=$(nproc)
build=build-windows

# Wine keeps its state under the build directory, says nothing of itself, and
# does not try to install Mono or Gecko into a fresh prefix.
export WINEPREFIX=$PWD/$build/wine
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"

# The Wine server outlives the programs it serves. Started here, with its
# input and output on /dev/null, it cannot hold a test's pipe open (which
# would keep ctest waiting for the test's end); stopped at the end.
/usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
trap '/usr/lib/wine/wineserver -k >/dev/null 2>&1 || true' EXIT
/usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1

start=$SECONDS
cmake -S . -B "$build" --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DTILECUT_BUILD_VIEW=OFF -DTILECUT_BUILD_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" -j"$jobs"
built=$SECONDS
ctest --test-dir "$build" --no-tests=error --output-on-failure --schedule-random -j"$jobs"
echo "windows: build $((built - start)) s, tests $((SECONDS - built)) s"
