#!/usr/bin/env bash
# Builds examples/cmake with one generator, on a copy of the example, and
# checks that the outputs land in the build directory and that the dependency
# file tilecut writes drives the build: the first build runs tilecut, a second
# does nothing, touching the sheet or the job list runs it again, touching a
# file it does not read does not.
#
#   example_build.sh TILECUT GENERATOR EXAMPLES_DIR
set -euo pipefail
tilecut=$1
generator=$2
examples=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/examples" "$work/examples/cmake"
cp "$examples/format.txt" "$examples/sheet.bmp" "$examples/README.md" "$work/examples/"
cp "$examples/cmake/CMakeLists.txt" "$work/examples/cmake/"

# tilecut, counting its runs.
cat >"$work/tilecut" <<WRAPPER
#!/usr/bin/env bash
echo run >>"$work/runs"
exec "$tilecut" "\$@"
WRAPPER
chmod +x "$work/tilecut"
: >"$work/runs"

cmake -S "$work/examples/cmake" -B "$work/build" -G "$generator" -DTILECUT="$work/tilecut" >/dev/null

step() {
  local what=$1 expected_runs=$2
  if ! cmake --build "$work/build" >"$work/log" 2>&1; then
    cat "$work/log"
    echo "FAIL ($generator): $what: the build failed"
    exit 1
  fi
  local runs
  runs=$(wc -l <"$work/runs")
  if [ "$runs" -ne "$expected_runs" ]; then
    cat "$work/log"
    echo "FAIL ($generator): $what: tilecut ran $runs times in all, expected $expected_runs"
    exit 1
  fi
  echo "ok ($generator): $what: tilecut ran $runs times in all"
}

# A file touched now must be newer than what the previous build wrote.
touch_later() {
  sleep 1
  touch "$work/examples/$1"
}

step "first build" 1
# The outputs go into the build directory; the source tree gets none of them.
for f in output.txt font.fr digits.fr; do
  [ -s "$work/build/gfx/$f" ] || { echo "FAIL ($generator): gfx/$f missing or empty"; exit 1; }
  [ ! -e "$work/examples/$f" ] || { echo "FAIL ($generator): $f written into the source tree"; exit 1; }
done
grep -q '^#define hero_TILES 4' "$work/build/tiles.h" || { echo "FAIL ($generator): tiles.h"; exit 1; }
step "second build" 1
touch_later sheet.bmp
step "sheet touched" 2
touch_later README.md
step "unrelated file touched" 2
touch_later format.txt
step "job list touched" 3
step "nothing touched" 3
