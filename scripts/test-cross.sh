#!/usr/bin/env bash
# Builds tilecut and runs every test for other machines than this one:
# 64-bit ARM and big-endian s390x Linux, cross-compiled and run under
# qemu-user (started by the tests themselves, no binfmt handler needed), and
# clang with libc++ as on macOS, built with the plain code paths alone so
# that they run in CI on this machine too. Warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh cross
jobs=$(nproc)
times=()

# build_and_test NAME CMAKE-ARGUMENTS...: in build-NAME.
build_and_test() {
  local name=$1
  shift
  local start=$SECONDS
  cmake -S . -B "build-$name" -DCMAKE_BUILD_TYPE=Release -DTILECUT_BUILD_TESTS=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >/dev/null
  cmake --build "build-$name" -j"$jobs"
  local built=$SECONDS
  ctest --test-dir "build-$name" --no-tests=error --output-on-failure --schedule-random -j"$jobs"
  times+=("$name: build $((built - start)) s, tests $((SECONDS - built)) s")
}

# No libpng for the cross targets: tilecut alone.
build_and_test aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DTILECUT_BUILD_VIEW=OFF
build_and_test s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake -DTILECUT_BUILD_VIEW=OFF
build_and_test libcxx -DCMAKE_TOOLCHAIN_FILE=cmake/clang-libcxx.cmake \
  -DTILECUT_GTEST_SOURCE=/usr/src/googletest -DTILECUT_PLAIN_ONLY=ON
printf '%s\n' "${times[@]}"
