#!/usr/bin/env bash
# Installs what building and testing tilecut needs beyond a fresh machine:
# libpng for tilecut-view, libdeflate and CLI11 for both programs, Make, Ninja
# and groff for the tests of the command line (dependency files, man pages),
# SDCC (one of the compilers the listing is tested with), and with a group's
# name as argument that group's packages too:
#   cross    cross compilers and C libraries for aarch64 and s390x Linux,
#            qemu-user to run their programs, clang with libc++, GoogleTest's
#            source to build the tests against any of them, and libdeflate
#            for aarch64 and s390x, built from Debian's source package
#   windows  the MinGW-w64 cross compiler, Wine to run its programs,
#            GoogleTest's source to build the tests for it, and libdeflate
#            for MinGW-w64, built from Debian's source package
# Safe to run again.
set -euo pipefail
base=(libpng-dev libdeflate-dev libcli11-dev sdcc)
cross=(g++-aarch64-linux-gnu libc6-dev-arm64-cross g++-s390x-linux-gnu libc6-dev-s390x-cross
       qemu-user clang libc++-dev libc++abi-dev googletest dpkg-dev)
command_line=(make ninja-build groff-base)
windows=(g++-mingw-w64-x86-64-posix wine64 googletest dpkg-dev)
# A target's libdeflate built here from Debian's source package goes to a
# prefix of its own under $deps (include/, lib/), which the target's toolchain
# file in cmake/ searches.
deps=/opt/tilecut-deps
export DEBIAN_FRONTEND=noninteractive

packages=("${base[@]}" "${command_line[@]}")
from_source=()  # prefixes under $deps
for group in "$@"; do
  case "$group" in
    cross) packages+=("${cross[@]}"); from_source+=(aarch64-linux-gnu s390x-linux-gnu) ;;
    windows) packages+=("${windows[@]}"); from_source+=(mingw-w64-x86_64) ;;
    *) echo "install-deps.sh: no package group named $group" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# libdeflate for the other targets: the static library, built from Debian's
# source package with the target's cross compiler. Debian has no MinGW-w64
# build of it; its aarch64 and s390x packages (multiarch) depend on the
# target's own C library, which goes to /lib/TRIPLET, and once that is there
# the programs run under qemu-user (-L /usr/TRIPLET, which has no such
# directory) load its libc.so.6 under the cross C library's loader, of another
# release: every s390x program aborts. A static library also keeps the Windows
# programs self-contained.
todo=()
for prefix in "${from_source[@]}"; do
  [ -f "$deps/$prefix/lib/libdeflate.a" ] && [ -f "$deps/$prefix/include/libdeflate.h" ] || todo+=("$prefix")
done
if [ ${#todo[@]} -eq 0 ]; then
  exit 0
fi
# apt-get source needs a deb-src entry for the release: when there is none,
# one is added in the form of the machine's entry for the release's binary
# packages (its archive, components and key), deb822 or one-line.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
suite_line="^Suites:([^#]*[[:space:]])?$codename([[:space:]]|\$)"
has_deb_src=false
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  if [ -f "$f" ] && grep -Eq "^[[:space:]]*deb-src[[:space:]].*[[:space:]]$codename([[:space:]]|\$)" "$f"; then
    has_deb_src=true
  fi
done
for f in /etc/apt/sources.list.d/*.sources; do
  if [ -f "$f" ] && grep -Eq '^Types:.*deb-src' "$f" && grep -Eq "$suite_line" "$f"; then
    has_deb_src=true
  fi
done
if ! $has_deb_src; then
  entry=
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ -z "$entry" ] || continue
    # The first stanza of the release, as deb-src of that release alone.
    entry=$(awk -v RS= -v suites="$suite_line" -v codename="$codename" '
      { n = split($0, line, "\n"); found = 0
        for (i = 1; i <= n; i++) if (line[i] ~ suites) found = 1
        if (!found) next
        for (i = 1; i <= n; i++) {
          if (line[i] ~ /^Types:/) line[i] = "Types: deb-src"
          else if (line[i] ~ /^Suites:/) line[i] = "Suites: " codename
          print line[i]
        }
        exit }' "$f")
  done
  if [ -n "$entry" ]; then
    echo "$entry" >/etc/apt/sources.list.d/tilecut-deb-src.sources
  else
    entry=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
            sed -n "s/^[[:space:]]*deb\([[:space:]].*[[:space:]]$codename[[:space:]]\)/deb-src\1/p" | head -n 1)
    echo "${entry:-deb-src http://deb.debian.org/debian $codename main}" \
      >/etc/apt/sources.list.d/tilecut-deb-src.list
  fi
fi
apt-get update -qq
source_root=$deps/src/libdeflate
rm -rf "$source_root"
mkdir -p "$source_root"
# As root, which the download is anyway: the directory is root's alone.
(cd "$source_root" && apt-get source -qq -o APT::Sandbox::User=root libdeflate >/dev/null)
source_dir=$(find "$source_root" -mindepth 1 -maxdepth 1 -type d -name 'libdeflate-*')
for prefix in "${todo[@]}"; do
  case "$prefix" in
    # On a MinGW target libdeflate's Makefile names its static library
    # libdeflatestatic.lib (an ar archive like any other).
    mingw-w64-x86_64) cc=x86_64-w64-mingw32-gcc-posix ar=x86_64-w64-mingw32-ar lib=libdeflatestatic.lib ;;
    *) cc=$prefix-gcc ar=$prefix-ar lib=libdeflate.a ;;
  esac
  build=$deps/build/$prefix
  rm -rf "$build"
  mkdir -p "$deps/build"
  cp -a "$source_dir" "$build"
  make -C "$build" -s -j"$(nproc)" CC="$cc" AR="$ar" "$lib"
  install -D -m 644 "$build/libdeflate.h" "$deps/$prefix/include/libdeflate.h"
  install -D -m 644 "$build/$lib" "$deps/$prefix/lib/libdeflate.a"
done
