#!/usr/bin/env bash
# Instructions per tile that the strip encoder and the listing's line
# formatter take on 64-bit ARM, with NEON and with the plain code alone,
# counted under qemu-user (one instruction a translation block, each block
# logged as it runs). Emulated time says nothing of a real CPU's speed; these
# counts say only how much work each version asks for.
#
#   bench/count-insns.sh [ROUNDS]   (default 4)
#
# Needs the cross group of scripts/install-deps.sh. Builds into build-insns/.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-4}
target=aarch64-linux-gnu
out=build-insns
mkdir -p "$out"
sources=(bench/fast_path_work.cpp src/tiles/tile_encoder.cpp src/tiles/tile_encoder_fast.cpp
         src/tiles/listing.cpp src/common/messages.cpp)
# As a Release build compiles them.
"$target-g++" -std=c++20 -O3 -DNDEBUG -Isrc -o "$out/work-neon" "${sources[@]}"
"$target-g++" -std=c++20 -O3 -DNDEBUG -Isrc -DTILECUT_PLAIN_ONLY -o "$out/work-plain" "${sources[@]}"

# One instruction a translation block: newer qemu names it -one-insn-per-tb.
one_each=-singlestep
if qemu-aarch64 -h | grep -q -- -one-insn-per-tb; then one_each=-one-insn-per-tb; fi

# count PROGRAM ARGUMENTS...: instructions the whole process runs.
count() {
  qemu-aarch64 -L "/usr/$target" "$one_each" -d nochain,exec -D /dev/stderr "$@" 2>&1 >/dev/null |
    grep -c '^Trace'
}

tiles=$((1024 * rounds))
for work in encode format; do
  for build in plain neon; do
    base=$(count "$out/work-$build" "$work" 0)
    total=$(count "$out/work-$build" "$work" "$rounds")
    per_tile=$(( (total - base) / tiles ))
    eval "${work}_${build}=$per_tile"
    echo "$work, $build: $((total - base)) instructions for $tiles tiles, $per_tile a tile"
  done
done
awk -v p="$encode_plain" -v n="$encode_neon" 'BEGIN { printf "encode: plain / NEON = %.1f\n", p / n }'
awk -v p="$format_plain" -v n="$format_neon" 'BEGIN { printf "format: plain / NEON = %.1f\n", p / n }'
