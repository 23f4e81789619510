#!/usr/bin/env bash
# Lists the translated routines that no test runs, and optionally every line
# of the game's code that no test reached.
#
#   scripts/coverage.sh [--lines] [--no-run] [-j N] [build-dir]   (default: build-coverage)
#
# Builds every test with clang's source-based coverage in its own build tree,
# runs them all with CTest, merges the profiles and prints, grouped by source
# file under game/, each VXM_ROUTINE whose body never ran. The rom_data_*
# entries stand on data and are never reached by design, so they are left out.
#
#   --lines   also lists the lines under game/ that no test ran, in routines,
#             in the helpers they share and in the headers whose inline
#             functions they use (game/testing and tests left out), as
#             `game/x/y.cpp:120-124 in name`, name being the function around
#             them. Every line llvm-cov's own report counts as not run is there,
#             and so is a line where some code ran but a region starting on it
#             never did, such as the taken arm of `if (br(CC_NE)) TR_RTS();`.
#             The lines llvm-cov counts as not run although their code ran, and
#             the game sources no test binary holds, follow on their own; the
#             last line gives the counts, the first of them llvm-cov's total.
#   --no-run  neither builds nor runs the tests: merges the profiles already in
#             <build-dir>/coverage-profiles and reports. After changing a few
#             tests, rebuild just their binaries in the coverage tree and run
#             them with LLVM_PROFILE_FILE=<build-dir>/coverage-profiles/%8m.profraw,
#             then report with --no-run instead of running everything again.
#   -j N      builds and runs the tests N at a time (default: every core), for a
#             machine shared with other work.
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
jobs=$(nproc)
usage() { echo "usage: scripts/coverage.sh [--lines] [--no-run] [-j N] [build-dir]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    --lines) lines=1 ;;
    --no-run) run=0 ;;
    -j) [ $# -ge 2 ] || usage; jobs=$2; shift ;;
    -j*) jobs=${1#-j} ;;
    -*) usage ;;
    *) build=$1 ;;
  esac
  shift
done
case $jobs in '' | *[!0-9]* | 0) usage ;; esac
case $build in /*) ;; *) build=$root/$build ;; esac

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
# Per source file (as a path from the repository root), the coverage segments
# [line, column, count, has count, region entry, gap] of all the test binaries
# together, one per line: llvm-cov merges the regions of every copy of a
# function (a header's inline functions are compiled into many units) into one
# list per file. An object that ccache took from another checkout of the tree
# names its sources there: a game/ path is read as the same path in this one.
first=$(head -n1 "$objects")
mapfile -t others < <(tail -n +2 "$objects" | sed 's/^/-object=/')
segments=$build/coverage-segments.txt
"$llvm_cov" export -format=text -skip-expansions -skip-functions -instr-profile "$merged" \
  "$first" "${others[@]}" 2>"$build/coverage-export.log" |
  grep -oE '"filename":"[^"]*"|\[[0-9]+,[0-9]+,[0-9]+,(true|false),(true|false),(true|false)\]' |
  sed -E "s|^\"filename\":\"|F |; s|\"$||; :a; s#/[^/]+/\.\./#/#; ta; s|^F $root/|F |; s|^F /.*/(game/)|F \1|;
          s|^\[||; s|\]$||; s|,| |g" >"$segments"

# Every line of game/ (the test kit and the tests left out) that no test ran,
# as `file line kind`:
#   M  llvm-cov counts the line as not run (its line rule: the line has code,
#      and neither a region starting on it nor the region running into it ran);
#   P  some code on the line ran, but a region starting on it never did, such
#      as the taken arm of `if (br(CC_NE)) TR_RTS();`;
#   R  llvm-cov counts the line as not run, but no region starts on it and the
#      code at its first column ran: llvm-cov took the count of the empty gap
#      region that ends the line before (the `;` after a do-while's condition).
# A file that appears more than once (the same source reached by two paths)
# takes, line by line, the largest count.
notrun=$build/coverage-notrun.txt
awk -v root="$root" '
  /^F / { flush(); file = $2; n = 0; next }
  { n++; sl[n] = $1; segcol[n] = $2; sc[n] = $3; has[n] = ($4 == "true"); entry[n] = ($5 == "true")
    gap[n] = ($6 == "true") }
  END {
    flush()
    for (k in mapped) {
      split(k, fl, SUBSEP)
      if (count[k] == 0) print fl[1], fl[2], ((k in ran) ? "R" : "M")
      else if (k in partial) print fl[1], fl[2], "P"
    }
  }

  function wanted(f,    line) {
    if (f !~ /^game\// || f ~ /^game\/testing\// || f ~ /\/tests\//) return 0
    if (!(f in exists)) { exists[f] = ((getline line < (root "/" f)) >= 0); close(root "/" f) }
    return exists[f]
  }
  # The column of the first character that is not blank on line l of the file.
  function first_column(f, l,    text, k) {
    if (!(f in loaded)) {
      loaded[f] = 1; k = 0
      while ((getline text < (root "/" f)) > 0) src[f, ++k] = text
      close(root "/" f)
    }
    text = src[f, l]
    return match(text, /[^[:space:]]/)
  }
  function flush(    j, l, first, starts, maxc, zero, skipped, haswrap, wrap_has, wrap_count, wrap_gap,
                     c, k, i, col, at_has, at_gap, at_count) {
    if (file == "" || !n || !wanted(file)) { file = ""; return }
    haswrap = 0
    j = 1
    for (l = sl[1]; l <= sl[n]; l++) {
      first = j
      starts = 0; maxc = 0; zero = 0; skipped = 0
      while (j <= n && sl[j] == l) {
        if (j == first && !has[j] && entry[j]) skipped = 1
        if (has[j] && !gap[j] && entry[j]) {
          starts++
          if (sc[j] > maxc) maxc = sc[j]
          if (sc[j] == 0) zero = 1
        }
        j++
      }
      if (!skipped && ((haswrap && wrap_has) || starts)) {
        c = haswrap ? wrap_count : 0
        if (starts && maxc > c) c = maxc
        k = file SUBSEP l
        if (!(k in mapped) || c > count[k]) count[k] = c
        mapped[k] = 1
        if (zero) partial[k] = 1
        if (c == 0 && !starts) {
          # The segment in force at the first character of the line.
          col = first_column(file, l)
          at_has = haswrap && wrap_has; at_gap = wrap_gap; at_count = wrap_count
          for (i = first; i < j; i++) {
            if (segcol[i] > col) break
            at_has = has[i]; at_gap = gap[i]; at_count = sc[i]
          }
          if (col && at_has && !at_gap && at_count > 0) ran[k] = 1
        }
      }
      if (j > first) { haswrap = 1; wrap_has = has[j - 1]; wrap_count = sc[j - 1]; wrap_gap = gap[j - 1] }
    }
    file = ""
  }' "$segments" | LC_ALL=C sort -k1,1 -k2,2n >"$notrun"
# The lines of kinds M and P in ranges, `game/x/y.cpp:120-124 in name`, name
# being the function around them (a VXM_ROUTINE's routine name, or a helper's
# or inline function's name): a range runs on over blank lines, comments and
# braces inside one function. The lines of kind R follow on their own, and a
# game source that no test binary holds is named on a line of its own.
awk -v root="$root" '
  FILENAME == ARGV[1] { held[$1] = 1; next }
  FILENAME == ARGV[2] { if (!($1 in held)) absent[++nabsent] = $1; next }
  $1 != file { finish(); start_file($1) }
  $3 == "R" { ran_lines[++nran] = file ":" $2 (fn[$2] != "" ? " in " fn[$2] : ""); next }
  { if (from && ($2 > to + 1 && !bridged(to + 1, $2 - 1) || fn[$2] != fn[to])) finish_range()
    if (!from) from = $2
    to = $2
    if ($3 == "M") missed++
    else partly++ }
  END {
    finish()
    if (nran) {
      print "lines llvm-cov counts as not run although their code ran (it takes the count of the empty"
      print "gap region that ends the line before, after a do-while condition):"
      for (i = 1; i <= nran; i++) print "  " ran_lines[i]
    }
    if (nabsent) {
      print "sources under game/ that no test binary holds (no line of them runs in a test):"
      for (i = 1; i <= nabsent; i++) print "  " absent[i]
    }
    printf "%d lines under game/ that llvm-cov counts as not run: %d in the ranges, %d that ran; %d more lines run only in part\n",
      missed + nran, missed, nran, partly
  }

  function start_file(f,    text, k, name, open_fn) {
    file = f; from = 0
    delete src; delete fn
    k = 0; name = ""; open_fn = 0
    while ((getline text < (root "/" f)) > 0) {
      src[++k] = text
      if (text ~ /^VXM_ROUTINE\(/) {
        name = text; sub(/^VXM_ROUTINE\(0x[0-9A-Fa-f]*, */, "", name); sub(/\).*/, "", name); open_fn = 1
      } else if (text ~ /^[A-Za-z_][^;=]*[A-Za-z0-9_]\(/ &&
                 text !~ /^(namespace|struct|class|enum|union|using|typedef|static_assert)[^A-Za-z0-9_]/) {
        name = text; sub(/\(.*/, "", name); sub(/.*[^A-Za-z0-9_:~]/, "", name); open_fn = 1
      }
      fn[k] = open_fn ? name : ""
      if (open_fn && text ~ /^}/) open_fn = 0
    }
    close(root "/" f)
  }
  function code(l,    text) {
    text = src[l]
    sub(/\/\/.*/, "", text)
    gsub(/[{}[:space:]]|else/, "", text)
    return text != ""
  }
  function bridged(a, b,    l) {
    for (l = a; l <= b; l++) if (code(l)) return 0
    return 1
  }
  function finish_range() {
    if (from == to) printf "%s:%d", file, from
    else printf "%s:%d-%d", file, from, to
    if (fn[from] != "") printf " in %s", fn[from]
    printf "\n"
    from = 0
  }
  function finish() { if (file != "" && from) finish_range() }' \
  <(cut -d' ' -f1 "$notrun"; grep '^F ' "$segments" | cut -d' ' -f2) \
  <(find game -name '*.cpp' ! -path 'game/testing/*' ! -path '*/tests/*' | LC_ALL=C sort) "$notrun"
echo "(binaries: $objects; every line: $notrun; llvm-cov messages: $build/coverage-export.log)"
