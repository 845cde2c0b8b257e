#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build for a bounded time each, starting from the seed corpus kept
# beside its program (program/fuzz/corpus/name for the target program_name_fuzzer).
# A finding stops the run with the crashing input saved in the build folder.
set -euo pipefail
build=$1
seconds=${2:-30}
top=$(cd "$(dirname "$0")" && pwd)
status=0
for fuzzer in $(find "$build" -maxdepth 2 -type f -name '*_fuzzer' -perm -u+x | sort); do
  target=$(basename "$fuzzer")
  program=${target%%_*}
  name=${target#"${program}_"}
  name=${name%_fuzzer}
  seeds="$top/$program/fuzz/corpus/$name"
  work="$build/corpus/$target"
  mkdir -p "$work" "$build/findings"
  echo "== $target for ${seconds}s"
  if ! "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
      "$work" "$seeds" 2>"$build/$target.log"; then
    tail -n 40 "$build/$target.log"
    status=1
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$build/$target.log" || true
done
exit $status
