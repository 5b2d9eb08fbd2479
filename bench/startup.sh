#!/usr/bin/env bash
# Start-up time and memory of the editor with a simulated mouse, on a private Xvfb display.
#
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]     (defaults: build, 10)
#
# Each run starts `quill4410-editor --simulate` with QUILL_REPORT_STARTUP=1, which makes it print
# the wall-clock time at which its main window was first exposed and painted; the start time is
# taken right before the process is started. SETTLE_S seconds after the start (default 3) the
# resident (VmRSS) and proportional (Pss) memory are read from /proc, then the editor is ended.
# In the last run the editor is then left alone until IDLE_FROM_S seconds after its start
# (default 8: the first presence poll has found the simulated mouse and read it), and the
# processor time it uses over the next IDLE_S seconds (default 20; 0 skips it) is read from
# /proc and scaled to a minute.
# Prints one line per run and a last line
# "startup median_ms=N rss_mb=X pss_mb=Y idle_cpu_ms_per_min=Z" with the medians and the idle
# figure. The goals (start under 200 ms, under 50 MB PSS, idle under 100 ms of processor time a
# minute) are reported, never enforced.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
runs=${2:-10}
settle_s=${SETTLE_S:-3}
idle_from_s=${IDLE_FROM_S:-8}
idle_s=${IDLE_S:-20}
exe=$build/quill4410-editor
if [ ! -x "$exe" ]; then
  echo "startup.sh: $exe not found; build the quill4410-editor target first" >&2
  exit 1
fi
command -v Xvfb >/dev/null || { echo "startup.sh: Xvfb is not installed (package xvfb)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
editor_pid=
cleanup() {
  if [ -n "$editor_pid" ]; then kill "$editor_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A display nobody uses; Xvfb itself refuses one that is taken, so try the next then.
display=
for d in $(seq 77 140); do
  [ -e "/tmp/.X$d-lock" ] || [ -e "/tmp/.X11-unix/X$d" ] && continue
  Xvfb ":$d" -screen 0 1600x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$d" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -e "/tmp/.X11-unix/X$d" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    display=":$d"
    break
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
done
[ -n "$display" ] || { echo "startup.sh: could not start Xvfb on a free display" >&2; exit 1; }

# A temporary folder of its own: the editor's single-instance socket lives there, so a copy that
# someone else runs on this machine neither stops a run nor is disturbed by it.
mkdir -p "$work/tmp"

cpu_ticks() {  # cpu_ticks PID -> user + system time of the process, in clock ticks
  # The command name (field 2) may hold blanks; count the fields after its closing parenthesis.
  sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}
hz=$(getconf CLK_TCK)

kb_field() {  # kb_field FILE NAME -> the kB number of the line "NAME: N kB"
  awk -v n="$2:" '$1 == n { print $2; found = 1 } END { if (!found) print 0 }' "$1" 2>/dev/null
}

starts=()
rss=()
pss=()
for i in $(seq "$runs"); do
  out="$work/run$i.out"
  : >"$out"
  t0=$EPOCHREALTIME
  DISPLAY=$display TMPDIR=$work/tmp QUILL_REPORT_STARTUP=1 "$exe" --simulate >"$out" 2>"$work/run$i.err" &
  editor_pid=$!
  exposed=
  for _ in $(seq 2000); do  # up to about 20 s
    exposed=$(sed -n 's/^startup exposed_us=\([0-9]*\)$/\1/p' "$out")
    [ -n "$exposed" ] && break
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.01
  done
  if [ -z "$exposed" ]; then
    echo "startup.sh: run $i: the editor did not report its window (stderr below)" >&2
    cat "$work/run$i.err" >&2
    exit 1
  fi
  start_ms=$(awk -v a="${t0/[.,]/}" -v b="$exposed" 'BEGIN { printf "%.1f", (b - a) / 1000 }')

  # Memory after it has settled: SETTLE_S seconds from the start.
  now_ms=$(awk -v a="${t0/[.,]/}" -v b="${EPOCHREALTIME/[.,]/}" 'BEGIN { print (b - a) / 1000 }')
  sleep "$(awk -v s="$settle_s" -v n="$now_ms" 'BEGIN { w = s - n / 1000; print (w > 0 ? w : 0) }')"
  if ! kill -0 "$editor_pid" 2>/dev/null; then
    echo "startup.sh: run $i: the editor ended before its memory was read" >&2
    exit 1
  fi
  rss_kb=$(kb_field "/proc/$editor_pid/status" VmRSS)
  pss_kb=$(kb_field "/proc/$editor_pid/smaps_rollup" Pss)
  if [ "$i" -eq "$runs" ] && [ "$idle_s" -gt 0 ]; then
    now_ms=$(awk -v a="${t0/[.,]/}" -v b="${EPOCHREALTIME/[.,]/}" 'BEGIN { print (b - a) / 1000 }')
    sleep "$(awk -v s="$idle_from_s" -v n="$now_ms" 'BEGIN { w = s - n / 1000; print (w > 0 ? w : 0) }')"
    c0=$(cpu_ticks "$editor_pid")
    sleep "$idle_s"
    c1=$(cpu_ticks "$editor_pid")
    idle_ms=$(awk -v d="$((c1 - c0))" -v hz="$hz" -v s="$idle_s" \
      'BEGIN { printf "%.0f", d * 1000 / hz * 60 / s }')
    echo "run $i: idle from ${idle_from_s} s for ${idle_s} s: $((c1 - c0)) ticks of 1/${hz} s"
  fi
  kill "$editor_pid" 2>/dev/null || true
  wait "$editor_pid" 2>/dev/null || true
  editor_pid=

  starts+=("$start_ms")
  rss+=("$(awk -v k="$rss_kb" 'BEGIN { printf "%.1f", k / 1024 }')")
  pss+=("$(awk -v k="$pss_kb" 'BEGIN { printf "%.1f", k / 1024 }')")
  echo "run $i: start_ms=$start_ms rss_mb=${rss[-1]} pss_mb=${pss[-1]}"
done

median() {  # the middle value, or the mean of the two middle ones
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    if (NR % 2) printf "%.1f", v[(NR + 1) / 2]; else printf "%.1f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
median_ms=$(median "${starts[@]}")
median_rss=$(median "${rss[@]}")
median_pss=$(median "${pss[@]}")

verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v < g ? "met" : "NOT met") }'; }
echo "goal: start under 200 ms: $(verdict "$median_ms" 200) (median ${median_ms} ms over $runs runs)"
echo "goal: under 50 MB PSS: $(verdict "$median_pss" 50) (median ${median_pss} MB after ${settle_s} s)"
if [ -n "${idle_ms:-}" ]; then
  echo "goal: idle under 100 ms of processor time a minute: $(verdict "$idle_ms" 100) (${idle_ms} ms a minute)"
  echo "startup median_ms=${median_ms%.*} rss_mb=$median_rss pss_mb=$median_pss idle_cpu_ms_per_min=$idle_ms"
else
  echo "startup median_ms=${median_ms%.*} rss_mb=$median_rss pss_mb=$median_pss"
fi
