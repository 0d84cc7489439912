#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS] [TARGET...]: builds the fuzz targets into build-fuzz/ and fuzzes each
# (every target when none is named) for SECONDS (default 300), as many at once as there are
# cores. Each target's corpus grows in build-fuzz/fuzz-corpus/NAME, seeded from
# tests/fuzz/corpus/NAME; a finding is kept in build-fuzz/findings/. Prints a line per target:
# executions, executions a second, coverage before and after, findings. Exit 1 on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
shift || true

[ -f build-fuzz/build.ninja ] ||
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSKYLARK_FUZZ=ON
cmake --build build-fuzz --target tests/fuzz/all

targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in tests/fuzz/*_fuzz.cpp; do
    name="${source##*/}"
    targets+=("${name%_fuzz.cpp}")
  done
fi

mkdir -p build-fuzz/fuzz-logs build-fuzz/findings
fuzz_one() {
  local name="$1" seconds="$2"
  local corpus="build-fuzz/fuzz-corpus/$name" dict="tests/fuzz/dict/$name.dict"
  mkdir -p "$corpus"
  rm -f "build-fuzz/findings/$name-"*
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048
                 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name-")
  [ -f "$dict" ] && options+=(-dict="$dict")
  local log="build-fuzz/fuzz-logs/$name.log" began=$SECONDS
  "build-fuzz/tests/fuzz/${name}_fuzz" "${options[@]}" "$corpus" "tests/fuzz/corpus/$name" \
    >"$log" 2>&1 || true
  local ran=$((SECONDS - began)) runs rate start end found
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  start=$(sed -n 's/.*INITED cov: \([0-9]*\).*/\1/p' "$log" | head -1)
  end=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  found=$(find build-fuzz/findings -name "$name-*" | wc -l)
  printf '%-14s %6ss %12s runs %8s/s  cov %6s -> %-6s findings %s\n' \
    "$name" "$ran" "${runs:-?}" "${rate:-?}" "${start:-?}" "${end:-?}" "$found"
  printf '%s\t%s\t%s\t%s\n' "$name" "$ran" "${runs:-0}" "$found" >>build-fuzz/fuzz-ledger.tsv
}
export -f fuzz_one

printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c "fuzz_one {} $seconds"
if compgen -G 'build-fuzz/findings/*' >/dev/null; then
  echo "Findings (inputs kept in build-fuzz/findings/; logs in build-fuzz/fuzz-logs/):"
  ls build-fuzz/findings
  exit 1
fi
