#!/usr/bin/env bash
# Runs every benchmark of Skylark beside curl and wget and prints the table of results.
#   bench/run.sh [--runs N] [--no-wget]
#                [--only micro,big,typical,one,memory,today,typical-app,small-app,big-web,big-app,
#                        fast-5,fast-15,limit,tag,update,listing,listing-app,
#                        listing-tag,tag-window,epub]
# Installs what is missing (scripts/setup.sh), builds Release in build-bench, then runs
# bench/run.py, which also writes the table to build-bench/bench-report.md.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-bench"

"$root/scripts/setup.sh"
command -v python3 >/dev/null || { echo "bench/run.sh: python3 is needed" >&2; exit 1; }
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYLARK_BENCH=ON \
    -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" \
    --target skylark-cli fake-lofter skylark_microbench skylark_epubbench >&2

exec python3 "$root/bench/run.py" --build "$build" --report "$build/bench-report.md" "$@"
