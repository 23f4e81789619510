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

# File names in the environment: a relative one is made absolute against the
# caller's directory; an absolute or empty one, a switch value and a name
# taken from the program's folder stay as they are. One variable a run, the
# others unset; the stand-in program prints it.
vars="GENESIS_FRAME_LOG GENESIS_YIELD_LOG GENESIS_AUDIO_WRITEDUMP GENESIS_AUDIO_APPLIEDDUMP GENESIS_AUDIO_PREDRC
  APPIMAGE KESTREL_UI_EMOJI_FONT KESTREL_DISC_HINT KESTREL_APPIMAGE_PATH GENESIS_SCREENSHOT_AT_EXIT"
for v in $vars; do unset "$v"; done
cat > "$work/repo/build/runtime/session/vexmarrow" <<'PROGRAM'
#!/usr/bin/env bash
printf '%s\n' "${!SHOWN-<unset>}"
PROGRAM
caller="$work/caller"
failed=0
while IFS='|' read -r name value want; do
  got="$(env "$name=$value" SHOWN="$name" PATH="$work/bin:$PATH" bash ../repo/scripts/run.sh)"
  if [ "$got" != "$want" ]; then
    printf '%s=%s: the program got "%s", expected "%s"\n' "$name" "$value" "$got" "$want" >&2
    failed=1
  fi
done <<ROWS
GENESIS_FRAME_LOG|frame.log|$caller/frame.log
GENESIS_FRAME_LOG|logs/frame.log|$caller/logs/frame.log
GENESIS_FRAME_LOG|/abs/frame.log|/abs/frame.log
GENESIS_FRAME_LOG||
GENESIS_FRAME_LOG|1|$caller/1
GENESIS_YIELD_LOG|yield.log|$caller/yield.log
GENESIS_YIELD_LOG|1|1
GENESIS_YIELD_LOG|0|0
GENESIS_YIELD_LOG|0ff|0ff
GENESIS_YIELD_LOG|/abs/yield.log|/abs/yield.log
GENESIS_AUDIO_WRITEDUMP|writes.txt|$caller/writes.txt
GENESIS_AUDIO_APPLIEDDUMP|../applied.txt|$caller/../applied.txt
GENESIS_AUDIO_PREDRC|dumps/pre|$caller/dumps/pre
APPIMAGE|app/vexmarrow|$caller/app/vexmarrow
KESTREL_UI_EMOJI_FONT|fonts/emoji.ttf|$caller/fonts/emoji.ttf
KESTREL_DISC_HINT|roms/game.bin|$caller/roms/game.bin
KESTREL_APPIMAGE_PATH|app/x.AppImage|$caller/app/x.AppImage
GENESIS_SCREENSHOT_AT_EXIT|shot.png|shot.png
ROWS
# A variable left unset stays unset.
got="$(SHOWN=GENESIS_FRAME_LOG PATH="$work/bin:$PATH" bash ../repo/scripts/run.sh)"
[ "$got" = "<unset>" ] || { printf 'unset GENESIS_FRAME_LOG: the program got "%s"\n' "$got" >&2; failed=1; }
[ "$failed" = 0 ] || exit 1
echo "run.sh paths: ok"
