#!/usr/bin/env bash
# Installs what building and testing tilecut needs beyond a fresh machine, as
# Debian packages. Safe to run again.
#
#   scripts/install-deps.sh [GROUP...]
#
# Always: libpng and CLI11, for tilecut-view. Groups, for the other targets:
#   windows  the MinGW-w64 cross compiler, Wine to run its tests, and
#            GoogleTest's sources to build for it
set -euo pipefail

packages=(libpng-dev libcli11-dev)
windows=(g++-mingw-w64-x86-64-posix wine64 googletest)

for group in "$@"; do
  case $group in
    windows) packages+=("${windows[@]}") ;;
    *)
      echo "install-deps.sh: no group $group" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
