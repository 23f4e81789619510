#!/usr/bin/env bash
# Sets up, builds and runs the program. Arguments are passed to it (for example the ROM path).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vexmarrow
exec build/runtime/session/vexmarrow "$@"
