#!/usr/bin/env bash
# Resident memory of the app's main process over the demo flight at 16x, under a virtual X server.
#   bench/app_memory.sh [BIN_DIR] [SECONDS] [SPEED] [SHOT_DIR]     (defaults: build/bin, 600, 16, none)
# Prints one line every 15 s (elapsed, resident MB of the main process with its split into private memory,
# mapped files and shared memory, then of its browser helpers), then the peak and the last figure of the
# main process. With SHOT_DIR, a screenshot of the screen goes there every 30 s (to check the map is whole).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$here/build/bin}"
duration="${2:-600}"
speed="${3:-16}"
shots="${4:-}"
data="$(mktemp -d)"
display=":$((90 + RANDOM % 9))"
Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT
sleep 1
# The stand-in simulator flies its built-in demo flight, SPEED times faster than the wall clock.
DISPLAY="$display" LOCALAPPDATA="$data" VANTREL_SIM_CLOCK="fast:$speed" LD_LIBRARY_PATH="$bin" \
  "$bin/vantrel" >/dev/null 2>&1 &
app=$!
rss_mb() { awk '/VmRSS/ {printf "%.0f", $2 / 1024}' "/proc/$1/status" 2>/dev/null || echo 0; }
# Private memory (heaps, images), mapped files (code of the libraries) and shared memory (the page's tiles
# shared with the browser's helpers, the window's image shared with the X server).
split_mb() {
  awk '/RssAnon/ {a = $2} /RssFile/ {f = $2} /RssShmem/ {s = $2}
       END {printf "anon %4.0f  files %4.0f  shared %4.0f", a / 1024, f / 1024, s / 1024}' "/proc/$1/status" 2>/dev/null
}
helpers_mb() {
  local total=0 pid
  for pid in $(pgrep -P "$1" 2>/dev/null); do
    total=$((total + $(rss_mb "$pid")))
    for sub in $(pgrep -P "$pid" 2>/dev/null); do total=$((total + $(rss_mb "$sub"))); done
  done
  echo "$total"
}
peak=0
last=0
for ((t = 15; t <= duration; t += 15)); do
  sleep 15
  kill -0 "$app" 2>/dev/null || { echo "the app stopped after ${t} s"; break; }
  last=$(rss_mb "$app")
  ((last > peak)) && peak=$last
  if [ -n "$shots" ] && ((t % 30 == 0)); then
    mkdir -p "$shots"
    import -display "$display" -window root "$shots/$(printf '%04d' "$t")s.png" 2>/dev/null || true
  fi
  printf '%5d s  main %5d MB (%s)  helpers %5d MB\n' "$t" "$last" "$(split_mb "$app")" "$(helpers_mb "$app")"
done
echo "app main process, demo flight at ${speed}x: peak ${peak} MB, last ${last} MB resident"
