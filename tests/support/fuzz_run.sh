#!/bin/sh
# Runs one libFuzzer target for a bounded time from its checked-in seeds.
# usage: fuzz_run.sh BINARY SECONDS SEED_DIR FINDINGS_DIR
# VXM_FUZZ_SECONDS, when set, overrides SECONDS (for longer runs by hand).
# New inputs go to a scratch corpus that is removed afterwards, so the seed
# folder in the source tree is never written; a crash, leak or hang leaves its
# input in FINDINGS_DIR, named after the target. The readers report every
# refusal on stderr, thousands a second: the target's stderr is closed, while
# the fuzzer's own lines and the sanitizers' reports still show.
set -u
bin=$1
seconds=${VXM_FUZZ_SECONDS:-$2}
seeds=$3
findings=$4
name=$(basename "$bin")
work=$(mktemp -d "${TMPDIR:-/tmp}/vxm_fuzz_${name}_XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$findings" || exit 1
"$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 -close_fd_mask=2 \
  -artifact_prefix="$findings/$name-" "$work" "$seeds"
