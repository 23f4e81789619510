#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build (the system's C++
# compiler), then (on machines with at least four cores, to keep the run short)
# the tests again with clang under AddressSanitizer and UndefinedBehaviorSanitizer,
# so both compilers build and pass everything, and every fuzz target on the
# program's file readers for a bounded time each (built with clang, which provides
# the fuzzing engine).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# VXM_JOBS limits the parallel compile and test jobs on a small machine.
cores=$(nproc)
jobs=${VXM_JOBS:-$cores}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600

if [ "${VXM_SKIP_SANITIZE:-0}" != "1" ] && [ "$cores" -ge 4 ]; then
  CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVXM_SANITIZE=ON \
    -DVXM_BUILD_BENCH=OFF >/dev/null
  cmake --build build-san -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-san -j "$jobs" --output-on-failure --timeout 900 -LE no-sanitize
fi

if [ "${VXM_SKIP_FUZZ:-0}" != "1" ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVXM_SANITIZE=ON \
    -DVXM_FUZZ=ON -DVXM_BUILD_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs" --target fuzz_targets
  ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-fuzz -j "$jobs" --output-on-failure --timeout 900 -L '^fuzz$'
fi
