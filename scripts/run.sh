#!/usr/bin/env bash
# Sets up, builds and runs the program. Arguments are passed to it (for example the ROM path).
set -euo pipefail

# The program runs from the repository root, so relative paths given here
# (the ROM, and the files of --input-script, --wav, --framelog and
# --exec-coverage-out) are made absolute first, against the caller's directory.
args=()
value_of=""
for arg in "$@"; do
  if [ -n "$value_of" ]; then
    # The value of an option: a path for the file options, anything else as it is.
    if [ "$value_of" = path ] && [ -n "$arg" ] && [ "${arg#/}" = "$arg" ]; then
      arg="$PWD/$arg"
    fi
    value_of=""
  else
    case "$arg" in
      --input-script | --wav | --framelog | --exec-coverage-out)
        value_of=path ;;
      --max-frames | --measure-runtime | --benchmark | --port | --target-fps | --snd-dump-frame | --snd-dump-vint | \
        --psg-vol-div | --script-start | --script-right | --mem-write-log | --pacing | --interlace-display | \
        --hash-frames | --widescreen)
        value_of=other ;;
      -*) ;;
      *)
        if [ -n "$arg" ] && [ "${arg#/}" = "$arg" ]; then arg="$PWD/$arg"; fi ;;
    esac
  fi
  args+=("$arg")
done

# The same for the environment variables the program and the launcher read as
# file names relative to the current directory, when set to a relative name.
# NAME:switch is one whose value 1, or any value starting with 0, is a switch,
# not a file. GENESIS_SCREENSHOT_AT_EXIT is not here: it names a file in the
# program's folder, wherever the program is started from.
path_variables=(GENESIS_FRAME_LOG GENESIS_YIELD_LOG:switch GENESIS_AUDIO_WRITEDUMP GENESIS_AUDIO_APPLIEDDUMP
  GENESIS_AUDIO_PREDRC APPIMAGE KESTREL_UI_EMOJI_FONT KESTREL_DISC_HINT KESTREL_APPIMAGE_PATH)
for entry in "${path_variables[@]}"; do
  name="${entry%%:*}"
  value="${!name-}"
  if [ -z "$value" ] || [ "${value#/}" != "$value" ]; then continue; fi
  if [ "$entry" != "$name" ] && { [ "$value" = 1 ] || [ "${value#0}" != "$value" ]; }; then continue; fi
  export "$name=$PWD/$value"
done

cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${VXM_JOBS:-$(nproc)}" --target vexmarrow
exec build/runtime/session/vexmarrow ${args[@]+"${args[@]}"}
