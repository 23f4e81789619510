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

cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${VXM_JOBS:-$(nproc)}" --target vexmarrow
exec build/runtime/session/vexmarrow ${args[@]+"${args[@]}"}
