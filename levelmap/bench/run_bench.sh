#!/usr/bin/env bash
# Runs the viewer's benchmarks: timings of its hot paths, then the real viewer in a
# pseudo-terminal (CPU and bytes written while idle and per key). Takes the dev build folder.
set -euo pipefail
build=${1:-build/dev}
here=$(cd "$(dirname "$0")" && pwd)
"$build/levelmap/levelmap_bench" --benchmark_min_time=0.2
python3 "$here/pty_bench.py" "$build/levelmap/levelmap" "$build/levelmap/demo"
