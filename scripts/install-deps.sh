#!/usr/bin/env bash
# Installs what building and testing tilecut needs beyond a fresh machine:
# libpng and CLI11 (tilecut-view; CLI11 also for tilecut). Safe to run again.
set -euo pipefail
packages=(libpng-dev libcli11-dev)
# The command line's tests: GNU Make and Ninja read the dependency file, groff
# checks the man pages.
command_line_packages=(make ninja-build groff-base)
packages+=("${command_line_packages[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi
