#!/usr/bin/env bash
# Lists the translated routines that no test runs.
#
#   scripts/coverage.sh [build-dir]      (default: build-coverage)
#
# Builds every test with clang's source-based coverage in its own build tree,
# runs them all with CTest, merges the profiles and prints, grouped by source
# file under game/, each VXM_ROUTINE whose body never ran. The rom_data_*
# entries stand on data and are never reached by design, so they are left out.
# A developer's tool, not a gate: it always exits 0 once the report is printed,
# failing tests included (they are reported, the listing still follows).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-coverage}
case $build in /*) ;; *) build=$root/$build ;; esac
jobs=$(nproc)

find_tool() {
  local name
  for name in "$1-14" "$1"; do
    if command -v "$name" >/dev/null 2>&1; then echo "$name"; return; fi
  done
  echo "coverage: $1 (or $1-14) not found; install llvm" >&2
  exit 1
}
# The build's own packages, and the profile tools, which the build does not need.
bash scripts/setup.sh
if ! command -v llvm-profdata-14 >/dev/null 2>&1 && ! command -v llvm-profdata >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "coverage: installing llvm-14 for llvm-profdata and llvm-cov" >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends llvm-14 >/dev/null ||
    { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends llvm-14 >/dev/null; }
fi
profdata=$(find_tool llvm-profdata)
llvm_cov=$(find_tool llvm-cov)

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
flags="-fprofile-instr-generate -fcoverage-mapping"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVXM_BUILD_BENCH=OFF "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
cmake --build "$build" -j "$jobs"

# Thousands of test processes run the same binaries: a small pool of profile
# files per binary, merged as they are written, instead of one file per process.
profiles=$build/coverage-profiles
rm -rf "$profiles"
mkdir -p "$profiles"
status=0
LLVM_PROFILE_FILE="$profiles/%8m.profraw" \
  ctest --test-dir "$build" -j "$jobs" --timeout 900 -LE '^fuzz$' >"$build/coverage-ctest.log" 2>&1 ||
  status=$?
if [ "$status" -ne 0 ]; then
  echo "coverage: some tests failed (see $build/coverage-ctest.log):"
  sed -n '/tests failed out of/,$p' "$build/coverage-ctest.log"
  echo
fi
# A process killed while it wrote its profile leaves a damaged file: it is
# named and left out, the others are merged.
merged=$build/coverage.profdata
"$profdata" merge -sparse --failure-mode=all -o "$merged" "$profiles"/*.profraw

# Entry counts of every function in the merged profile. A routine missing from
# it was never linked into a test that ran: it never ran either.
counts=$build/coverage-counts.txt
"$profdata" show -all-functions "$merged" |
  awk '/^  [^ ].*:$/ { name = substr($1, 1, length($1) - 1) }
       /^    Function count:/ { print name, $3 }' >"$counts"

# Every VXM_ROUTINE of the game's translated sources (the test kit's own
# invented routines and the tests are left out): file, address, name.
routines=$build/coverage-routines.txt
grep -rHo --include='*.cpp' '^VXM_ROUTINE(0x[0-9A-Fa-f]*, *[A-Za-z_][A-Za-z0-9_]*)' game |
  grep -v -e '^game/testing/' -e '/tests/' |
  sed -E 's/^([^:]*):VXM_ROUTINE\(0x([0-9A-Fa-f]+), *([A-Za-z0-9_]+)\)$/\1 \2 \3/' |
  LC_ALL=C sort -k1,1 -k2,2 >"$routines"

# A routine is a global `void name()`: its profile name is _Z<length><name>v.
awk 'NR == FNR { count[$1] += $2; next }
     $3 ~ /^rom_data_/ { next }
     { total++
       key = "_Z" length($3) $3 "v"
       if (count[key] > 0) next
       never++
       if ($1 != file) { file = $1; print file }
       printf "  %s  %s\n", toupper($2), $3 }
     END { printf "%d of %d translated routines (rom_data_* left out) never run in a test\n", never, total }' \
  "$counts" "$routines"
echo "(profile: $merged; $llvm_cov report -instr-profile $merged <test binary> shows the lines)"
