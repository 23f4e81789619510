#!/usr/bin/env bash
# Lists the translated routines that no test runs, and optionally the lines
# inside the routines that did run which no test reached.
#
#   scripts/coverage.sh [--lines] [--no-run] [build-dir]   (default: build-coverage)
#
# Builds every test with clang's source-based coverage in its own build tree,
# runs them all with CTest, merges the profiles and prints, grouped by source
# file under game/, each VXM_ROUTINE whose body never ran. The rom_data_*
# entries stand on data and are never reached by design, so they are left out.
#
#   --lines   also lists, for the routines that ran, the lines of their bodies
#             that no test ran, as `game/x/y.cpp:120-124 in routine_name`. A line
#             counts as not run when any code on it never ran, so the taken arm
#             of a one-line `if (br(CC_NE)) TR_RTS();` shows up as well as a
#             whole switch case. game/testing and tests are left out, and so
#             are lines holding only braces, `else` or comments.
#   --no-run  neither builds nor runs the tests: merges the profiles already in
#             <build-dir>/coverage-profiles and reports. After changing a few
#             tests, rebuild just their binaries in the coverage tree and run
#             them with LLVM_PROFILE_FILE=<build-dir>/coverage-profiles/%8m.profraw,
#             then report with --no-run instead of running everything again.
#
# The build tree is kept between runs (and compiled through ccache when it is
# installed), so a second run rebuilds only what changed.
# A developer's tool, not a gate: it always exits 0 once the report is printed,
# failing tests included (they are reported, the listing still follows).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
lines=0
run=1
build=build-coverage
for arg in "$@"; do
  case $arg in
    --lines) lines=1 ;;
    --no-run) run=0 ;;
    -*) echo "usage: scripts/coverage.sh [--lines] [--no-run] [build-dir]" >&2; exit 2 ;;
    *) build=$arg ;;
  esac
done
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

profiles=$build/coverage-profiles
if [ "$run" -eq 1 ]; then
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
elif ! compgen -G "$profiles/*.profraw" >/dev/null; then
  echo "coverage: no profiles in $profiles; run without --no-run first" >&2
  exit 1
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

[ "$lines" -eq 1 ] || exit 0
echo
# The test binaries CTest runs (the fuzz replays are not run here).
objects=$build/coverage-objects.txt
ctest --test-dir "$build" --show-only=json-v1 -LE '^fuzz$' | tr -d ' \n' |
  grep -o '"command":\["[^"]*"' | sed 's/^"command":\["//; s/"$//' | LC_ALL=C sort -u |
  while read -r bin; do
    [ -x "$bin" ] && head -c4 "$bin" | grep -q 'ELF' && echo "$bin"
  done >"$objects" || true
if [ ! -s "$objects" ]; then
  echo "coverage: no test binaries in $build"
  exit 0
fi
# The body of each routine that ran: from its VXM_ROUTINE line to the first
# closing brace at the start of a line. Never-run routines are listed above.
bodies=$build/coverage-bodies.txt
cut -d' ' -f1 "$routines" | LC_ALL=C sort -u | while read -r file; do
  awk -v file="$file" '
    /^VXM_ROUTINE\(/ { name = $0; sub(/^VXM_ROUTINE\(0x[0-9A-Fa-f]*, */, "", name); sub(/\).*/, "", name)
                       start = FNR; next }
    start && /^}/ { print file, start, FNR, name; start = 0 }' "$file"
done | awk 'NR == FNR { count[$1] += $2; next }
            $4 !~ /^rom_data_/ && count["_Z" length($4) $4 "v"] > 0' "$counts" - >"$bodies"

# Per source file (as a path from the repository root), the coverage segments
# [line, column, count, has count, region entry, gap] of all the test binaries
# together, one per line.
first=$(head -n1 "$objects")
mapfile -t others < <(tail -n +2 "$objects" | sed 's/^/-object=/')
segments=$build/coverage-segments.txt
"$llvm_cov" export -format=text -skip-expansions -skip-functions -instr-profile "$merged" \
  "$first" "${others[@]}" 2>"$build/coverage-export.log" |
  grep -oE '"filename":"[^"]*"|\[[0-9]+,[0-9]+,[0-9]+,(true|false),(true|false),(true|false)\]' |
  sed -E "s|^\"filename\":\"|F |; :a; s#/[^/]+/\.\./#/#; ta; s|^F $root/|F |; s|^\[||; s|\]$||; s|,| |g" >"$segments"

# A line is not run when a region with a count of zero starts on it, or when it
# lies wholly inside one. Lines of braces, `else` and comments alone are skipped.
awk -v root="$root" '
  FILENAME == ARGV[1] { body[$1] = body[$1] " " $2 ":" $3 ":" $4; next }
  /^F / { flush(); file = $2; sub(/"$/, "", file); n = 0; next }
  { n++; sl[n] = $1; sc[n] = $3; has[n] = ($4 == "true"); entry[n] = ($5 == "true"); gap[n] = ($6 == "true") }
  END { flush(); printf "%d lines in %d routines that ran are never run in a test\n", total, nroutines }

  function code_line(f, l,    text) {
    if (!(f in loaded)) { loaded[f] = 1; k = 0
      while ((getline text < (root "/" f)) > 0) src[f, ++k] = text
      close(root "/" f) }
    text = src[f, l]
    sub(/\/\/.*/, "", text)
    gsub(/[{}[:space:]]|else/, "", text)
    return text != ""
  }
  function flush(    j, l, wrapped, prevwrap, started, nb, parts, b, r, from, to) {
    if (file == "" || !(file in body)) { file = ""; return }
    delete zero
    # Walk the lines from the first segment to the last.
    wrapped = -1
    prevwrap = -1
    j = 1
    for (l = (n ? sl[1] : 0); n && l <= sl[n]; l++) {
      started = 0
      while (j <= n && sl[j] == l) {
        if (has[j] && !gap[j] && entry[j] && sc[j] == 0) zero[l] = 1
        if (has[j] && !gap[j] && entry[j]) started = 1
        wrapped = (has[j] && !gap[j]) ? sc[j] : -1
        j++
      }
      if (!started && prevwrap == 0) zero[l] = 1
      prevwrap = wrapped
    }
    nb = split(body[file], parts, " ")
    for (b = 1; b <= nb; b++) {
      split(parts[b], r, ":")
      from = 0
      for (l = r[1] + 1; l <= r[2]; l++) {
        if ((l in zero) && code_line(file, l)) {
          if (!from) from = l
          to = l
          continue
        }
        if (from && l < r[2] && !code_line(file, l)) continue
        if (from) { report(file, from, to, r[3]); from = 0 }
      }
      if (from) report(file, from, to, r[3])
    }
    file = ""
  }
  function report(f, from, to, name,    l) {
    if (from == to) printf "%s:%d in %s\n", f, from, name
    else printf "%s:%d-%d in %s\n", f, from, to, name
    for (l = from; l <= to; l++) if ((f, l) in src && code_line(f, l)) total++
    if (!((f, name) in seen)) { seen[f, name] = 1; nroutines++ }
  }' "$bodies" "$segments"
echo "(binaries: $objects; llvm-cov messages: $build/coverage-export.log)"
