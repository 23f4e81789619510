#!/usr/bin/env bash
# scripts/run.sh started from another directory hands the program absolute
# paths for a relative ROM and relative file options, and leaves other values
# alone. The set-up, the build and the program are stand-ins here.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d /tmp/vxm_run_paths_XXXXXX)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/repo/scripts" "$work/repo/build/runtime/session" "$work/bin" "$work/caller/roms"
cp "$here/run.sh" "$work/repo/scripts/run.sh"
printf '#!/bin/sh\nexit 0\n' > "$work/repo/scripts/setup.sh"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/cmake"
# The stand-in program prints its directory and one argument a line.
printf '#!/bin/sh\npwd\nfor a in "$@"; do printf "%%s\\n" "$a"; done\n' > "$work/repo/build/runtime/session/vexmarrow"
chmod +x "$work/bin/cmake" "$work/repo/build/runtime/session/vexmarrow"

cd "$work/caller"
got="$(PATH="$work/bin:$PATH" bash ../repo/scripts/run.sh --max-frames 60 --input-script in.txt --wav /abs/out.wav \
  --pacing=vsync --framelog log.txt --widescreen 16:9 roms/game.bin)"
want="$work/repo
--max-frames
60
--input-script
$work/caller/in.txt
--wav
/abs/out.wav
--pacing=vsync
--framelog
$work/caller/log.txt
--widescreen
16:9
$work/caller/roms/game.bin"
if [ "$got" != "$want" ]; then
  printf 'run.sh passed:\n%s\n\nexpected:\n%s\n' "$got" "$want" >&2
  exit 1
fi

# No arguments at all still runs the program (the launcher picks the ROM).
got="$(PATH="$work/bin:$PATH" bash ../repo/scripts/run.sh)"
[ "$got" = "$work/repo" ] || { printf 'without arguments: %s\n' "$got" >&2; exit 1; }
echo "run.sh paths: ok"
