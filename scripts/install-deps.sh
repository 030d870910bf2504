#!/usr/bin/env bash
# Installs what building and testing tilecut needs beyond a fresh machine:
# libpng for tilecut-view, CLI11 for both programs, Make, Ninja and groff for
# the tests of the command line (dependency files, man pages), SDCC (one of the
# compilers the listing is tested with), and with a group's name as argument
# that group's packages too:
#   cross    cross compilers and C libraries for aarch64 and s390x Linux,
#            qemu-user to run their programs, clang with libc++, and
#            GoogleTest's source to build the tests against any of them
#   windows  the MinGW-w64 cross compiler, Wine to run its programs, and
#            GoogleTest's source to build the tests for it
# Safe to run again.
set -euo pipefail
base=(libpng-dev libcli11-dev sdcc)
cross=(g++-aarch64-linux-gnu libc6-dev-arm64-cross g++-s390x-linux-gnu libc6-dev-s390x-cross
       qemu-user clang libc++-dev libc++abi-dev googletest)
command_line=(make ninja-build groff-base)
windows=(g++-mingw-w64-x86-64-posix wine64 googletest)
packages=("${base[@]}" "${command_line[@]}")
for group in "$@"; do
  case "$group" in
    cross) packages+=("${cross[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    *) echo "install-deps.sh: no package group named $group" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi
