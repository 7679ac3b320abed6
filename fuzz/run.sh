#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang, libFuzzer, ASan + UBSan) and runs each
# for a bounded time, several at once, then prints per target the inputs run, the
# crashes and the hangs. Fails when any target found a fault.
#
#   fuzz/run.sh [--seconds N] [--processes N] [--parallel N] [--no-build] [TARGET...]
#   fuzz/run.sh --ci          every target, together at most about three minutes
#
# --seconds  the time each target runs (default 60)
# --processes fuzzing processes per target, sharing its corpus (default 1)
# --parallel targets run at once (default: the processor count over the processes)
# --no-build runs the targets as they were built (several runs of this script at once)
# TARGET     names such as keypad or music_string (default: every target)
#
# Each target starts from its seed corpus (fuzz/corpus/TARGET, never written) and the
# inputs it kept in earlier runs (build/fuzz/corpus/TARGET, where new ones go). A fault
# leaves its input in build/fuzz/artifacts/TARGET/ and its log in build/fuzz/logs/
# (TARGET.N.log for process N);
# run the target on the input to see it again (build/fuzz/fuzz/TARGET_fuzzer FILE; for
# a program, SEPTET_FUZZ_SHOW=1 shows its keys and last screen).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

seconds=60
processes=1
parallel=
ci=false
build_first=true
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --processes) processes=$2; shift 2 ;;
    --parallel) parallel=$2; shift 2 ;;
    --ci) ci=true; shift ;;
    --no-build) build_first=false; shift ;;
    -h | --help) sed -n '2,21p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

if $build_first; then "$here/scripts/setup.sh" fuzz; fi
build="$here/build/fuzz"
if [ ${#targets[@]} -eq 0 ]; then
  for binary in "$build"/fuzz/*_fuzzer; do
    name=$(basename "$binary")
    targets+=("${name%_fuzzer}")
  done
fi
cores=$(nproc)
if [ -z "$parallel" ]; then parallel=$(((cores + processes - 1) / processes)); fi
if $ci; then
  # About 150 seconds of fuzzing in all, in waves of `parallel` targets.
  waves=$(((${#targets[@]} + parallel - 1) / parallel))
  seconds=$((150 / waves))
  if [ "$seconds" -gt 60 ]; then seconds=60; fi
  if [ "$seconds" -lt 5 ]; then seconds=5; fi
fi

mkdir -p "$build/logs"
echo "fuzz: ${#targets[@]} targets, $seconds s each, $processes process(es) each, $parallel at once" >&2

run_one() {
  local target=$1
  local binary="$build/fuzz/${target}_fuzzer"
  local corpus="$build/corpus/$target"
  local artifacts="$build/artifacts/$target"
  local seeds=("$here/fuzz/corpus/$target")
  # The letter file's loader also starts from the collection's own letter file.
  if [ "$target" = letter_file ]; then seeds+=("$build/data"); fi
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3
    -print_final_stats=1 -artifact_prefix="$artifacts/")
  if [ -f "$here/fuzz/dict/$target.dict" ]; then options+=(-dict="$here/fuzz/dict/$target.dict"); fi
  mkdir -p "$corpus" "$artifacts"
  rm -f "$build/logs/$target".*log
  # The processes share the corpus directory: each takes up what the others found.
  local process pid pids=() status=0
  for process in $(seq 1 "$processes"); do
    (cd "$artifacts" && "$binary" "${options[@]}" -seed="$process$RANDOM" "$corpus" "${seeds[@]}") \
      >"$build/logs/$target.$process.log" 2>&1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=$?; done
  local runs=0 crashes=0 hangs=0 log count
  for log in "$build/logs/$target".*.log; do
    count=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    # A process that stopped at a fault has no final stats: its last status line.
    if [ -z "$count" ]; then count=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#'); fi
    runs=$((runs + ${count:-0}))
    count=$(grep -c 'ERROR: libFuzzer: timeout' "$log" || true)
    hangs=$((hangs + count))
    crashes=$((crashes + $(grep -c -E '^==[0-9]+== ?ERROR' "$log" || true) - count))
  done
  printf '%-18s %12s runs %6s crashes %6s hangs  exit %s\n' "$target" "$runs" "$crashes" "$hangs" "$status"
}
export -f run_one
export build here seconds processes

results=$(printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one {}')
echo "$results" | sort
if echo "$results" | grep -q -v -E ' 0 crashes +0 hangs  exit 0$'; then
  echo "fuzz: faults found; see build/fuzz/logs/ and build/fuzz/artifacts/" >&2
  exit 1
fi
