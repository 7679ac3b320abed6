#!/usr/bin/env bash
# What an idle window costs: runs a program (keypad by default, a path in the build directory) in a window under a
# private Xvfb with SDL's dummy audio driver, lets it reach its first key wait (a
# blinking cursor), then reads its threads' CPU time and wake-ups
# (context switches) over a few seconds from /proc. Also reports the threads the
# process has then (an open audio device has a thread of its own).
#   bench/idle_window.sh [BUILD_DIR] [PROGRAM] [SECONDS]
set -euo pipefail
build=${1:-build/release}
program=${2:-keypad/keypad}
seconds=${3:-5}
command -v Xvfb >/dev/null || { echo "idle_window: Xvfb is missing" >&2; exit 1; }
exec 3< <(Xvfb -displayfd 1 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r display <&3
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
DISPLAY=:$display SDL_AUDIODRIVER=dummy "$build/$program" --scale 1 >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
sleep 2
switches() {
  local total=0
  for status in /proc/"$pid"/task/*/status; do
    total=$((total + $(awk '/^(non)?voluntary_ctxt_switches/ {sum += $2} END {print sum}' "$status")))
  done
  echo "$total"
}
# Nanoseconds on a CPU, every thread's (schedstat: finer than the clock ticks of stat).
cpu_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{sum += $1} END {printf "%d", sum}'; }
threads=$(ls /proc/"$pid"/task | wc -l)
start_switches=$(switches)
start_ns=$(cpu_ns)
sleep "$seconds"
end_switches=$(switches)
end_ns=$(cpu_ns)
awk -v t="$((end_ns - start_ns))" -v s="$seconds" -v w="$((end_switches - start_switches))" -v n="$threads" \
  'BEGIN {printf "threads %d, CPU %.3f%% of a core, %.1f wake-ups a second\n", n, 100 * t / 1e9 / s, w / s}'
