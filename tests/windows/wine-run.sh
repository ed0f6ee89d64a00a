#!/usr/bin/env bash
# Runs the Windows build's test programs under Wine, headless, with the Wine prefix inside the Windows
# build folder. The ctest label `windows` of the Linux build calls it (WineTests.cmake).
#
#   wine-run.sh gtest     <windows build> <program> [arguments]   one GoogleTest program of build-windows/bin
#   wine-run.sh transport <windows build> <linux bin>             WinHTTP against the stand-in service
#   wine-run.sh flight    <windows build> <linux bin> <sources>   flightrun.exe against the Linux flightrun
#
# Exits 77 (ctest: skipped) only when Wine itself is missing; a Windows program not built is a failure.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mode="$1"
winbuild="$(cd "$2" 2>/dev/null && pwd || true)"
shift 2

if ! command -v wine >/dev/null 2>&1; then
  echo "windows: Wine is not installed here (scripts/setup installs it): skipped"
  exit 77
fi
if [ -z "$winbuild" ] || [ ! -d "$winbuild/bin" ]; then
  echo "windows: no Windows build in '$winbuild' (run scripts/build --windows)" >&2
  exit 1
fi

export WINEPREFIX="$winbuild/wine-prefix" WINEDEBUG=-all
# No Mono or Gecko to offer when the prefix is made, and no window anywhere.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Wine reads the command line and the environment in the locale's encoding: UTF-8, as the programs expect.
export LC_ALL=C.UTF-8 LANG=C.UTF-8

# The first run makes the prefix (a few seconds); runs started together wait for it instead of racing.
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1
    wineserver --wait
  fi
) 9>"$winbuild/wine-prefix.lock"

# A Linux path as a Windows program under Wine names it (drive Z: is the Linux root).
winpath() { printf 'Z:%s' "$1" | tr '/' '\\'; }

program() {
  local exe="$winbuild/bin/$1.exe"
  if [ ! -f "$exe" ]; then
    echo "windows: $exe is missing (run scripts/build --windows)" >&2
    exit 1
  fi
  printf '%s' "$exe"
}

scratch="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-wine.XXXXXX")"
cleanup() {
  if [ -f "$scratch/pids" ]; then
    while read -r p; do kill "$p" 2>/dev/null || true; done <"$scratch/pids"
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# Starts the stand-in service with the given options and prints the base URL it reports.
start_service() {
  local name="$1" pattern="$2"
  shift 2
  "$linuxbin/vantrel-service" --db "$scratch/$name.sqlite" --demo "$@" >"$scratch/$name.log" 2>&1 &
  echo $! >>"$scratch/pids" # started from a command substitution: remembered in a file
  local url=""
  for _ in $(seq 1 100); do
    url="$(grep -o "$pattern[^ ]*" "$scratch/$name.log" | head -n1 || true)"
    [ -n "$url" ] && break
    sleep 0.1
  done
  if [ -z "$url" ]; then
    echo "windows: the stand-in service ($name) did not start:" >&2
    cat "$scratch/$name.log" >&2
    exit 1
  fi
  printf '%s' "$url"
}

case "$mode" in
gtest)
  exe="$(program "$1")"
  shift
  cd "$(dirname "$exe")"
  exec wine "$exe" "$@"
  ;;

transport)
  linuxbin="$(cd "$1" && pwd)"
  exe="$(program windows_transport_tests)"
  # A throw-away authority and three server certificates: good, expired, and for another host name.
  (
    cd "$scratch"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key -out ca.pem \
      -days 2 -subj /CN=VantrelWineTestCA
    for c in good:IP:127.0.0.1:2 expired:IP:127.0.0.1:-1 wronghost:DNS:other.test:2; do
      IFS=: read -r name kind value days <<<"$c"
      openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$name.key" -out "$name.csr" \
        -subj "/CN=$name"
      printf 'subjectAltName=%s:%s\n' "$kind" "$value" >"$name.ext"
      openssl x509 -req -in "$name.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -out "$name.pem" -days "$days" \
        -extfile "$name.ext"
    done
  ) >"$scratch/openssl.log" 2>&1 || { cat "$scratch/openssl.log" >&2; exit 1; }
  VANTREL_WIN_HTTP_URL="$(start_service http 'http://127.0.0.1:[0-9]*/vantrel/api/' --http-port 0)"
  for c in good expired wronghost; do
    url="$(start_service "$c" 'https://[^ ]*' --http-port -1 --https-port 0 --cert "$scratch/$c.pem" \
      --key "$scratch/$c.key")"
    declare "https_$c=$url"
  done
  export VANTREL_WIN_HTTP_URL
  export VANTREL_WIN_HTTPS_GOOD_URL="$https_good" VANTREL_WIN_HTTPS_EXPIRED_URL="$https_expired"
  export VANTREL_WIN_HTTPS_WRONGHOST_URL="$https_wronghost"
  cd "$(dirname "$exe")"
  wine "$exe"
  ;;

flight)
  linuxbin="$(cd "$1" && pwd)"
  sources="$2"
  exe="$(program flightrun)"
  scenario="$sources/simulator/scenarios/demo.json"
  clock="2026-06-01T10:00:00.000+02:00"
  fail=0
  # The data folders' files (logbook, summary, telemetry, report, track, settings) must be identical byte
  # for byte, CRLF line ends included (the logbook and telemetry formats prescribe them on every system):
  # both builds compute with the same math functions (util/Math.h) and print with the same formatting.
  # Only the route cache's path of the flight plan is each system's own, and is set aside.
  same_files() {
    local what="$1" a="$2" b="$3"
    shift 3
    echo "windows: $what:"
    node "$here/compare-flight-files.mjs" "$a" "$b" --path-field flight_plan_path "$@" | sed 's/^/  /' || fail=1
  }
  one_logbook_line() {
    local folder="$1" lines
    lines="$(find "$folder" -name flight_history.csv -exec tail -n +2 {} + | grep -c . || true)"
    if [ "$lines" != "1" ]; then
      echo "windows: $folder: $lines logbook lines instead of one" >&2
      fail=1
    fi
  }
  # Both read the same airport database (the Linux build's copy, when there is one), or neither does.
  airports_linux=() airports_windows=()
  if [ -f "$linuxbin/airports_world.dat" ]; then
    airports_linux=(--airports "$linuxbin/airports_world.dat")
    airports_windows=(--airports "$(winpath "$linuxbin/airports_world.dat")")
  else
    airports_linux=(--airports "$scratch/no-airports.dat")
    airports_windows=(--airports "$(winpath "$scratch/no-airports.dat")")
    : >"$scratch/no-airports.dat"
  fi
  run_linux() { # <data folder> [flightrun options]
    local data="$1"
    shift
    env -u LOCALAPPDATA HOME="$scratch/home" XDG_DATA_HOME="$scratch/xdg" "$linuxbin/flightrun" \
      --scenario "$scenario" --data-dir "$data" "${airports_linux[@]}" "$@" >>"$scratch/linux.out" 2>&1
  }
  # Wine gives every process its own LOCALAPPDATA, whatever the caller's environment says: --data-dir
  # sets the variable inside flightrun.exe, where the platform layer reads it.
  run_windows() { # <data folder> [flightrun options]
    local data="$1"
    shift
    (cd "$winbuild/bin" && wine "$exe" --scenario "$(winpath "$scenario")" --data-dir "$(winpath "$data")" \
      "${airports_windows[@]}" "$@") >>"$scratch/windows.out" 2>&1
  }
  status_of() { "$@" && echo 0 || echo $?; }

  # 1. The demo flight in one go: the same files as the Linux flightrun with the same clock.
  mkdir -p "$scratch/linux" "$scratch/windows"
  run_linux "$scratch/linux" --clock-start "$clock" --record-map-calls "$scratch/linux-map.txt"
  rc="$(status_of run_windows "$scratch/windows" --clock-start "$clock" --record-map-calls "$(winpath "$scratch/windows-map.txt")")"
  [ "$rc" = 0 ] || { echo "windows: flightrun.exe ended with $rc" >&2; cat "$scratch/windows.out" >&2; fail=1; }
  same_files "demo flight" "$scratch/linux" "$scratch/windows"
  # Every figure the map page was given during the flight, too.
  if cmp "$scratch/linux-map.txt" "$scratch/windows-map.txt"; then
    echo "windows: the map page's calls: identical ($(wc -l <"$scratch/linux-map.txt") calls)"
  else
    echo "windows: the map page's calls differ" >&2
    fail=1
  fi
  one_logbook_line "$scratch/windows"

  # 2. Killed mid-flight and continued, with LOCALAPPDATA in a folder named with é, ü and a space.
  kill_at=600
  sim_at=$((kill_at - 2))
  t=$((10 * 3600 + sim_at))
  later="$(printf '2026-06-01T%02d:%02d:%02d.000+02:00' $((t / 3600)) $((t / 60 % 60)) $((t % 60)))"
  pilot="$scratch/Hélène Müller/AppData/Local"
  mkdir -p "$pilot" "$scratch/linux-resumed"
  rc="$(status_of run_linux "$scratch/linux-resumed" --clock-start "$clock" --kill-at "$kill_at")"
  [ "$rc" = 137 ] || { echo "windows: the killed Linux run ended with $rc instead of 137" >&2; fail=1; }
  run_linux "$scratch/linux-resumed" --clock-start "$later" --sim-start-at "$sim_at"
  rc="$(status_of run_windows "$pilot" --clock-start "$clock" --kill-at "$kill_at")"
  [ "$rc" = 137 ] || { echo "windows: the killed run ended with $rc instead of 137" >&2; fail=1; }
  rc="$(status_of run_windows "$pilot" --clock-start "$later" --sim-start-at "$sim_at")"
  [ "$rc" = 0 ] || { echo "windows: the continued run ended with $rc" >&2; cat "$scratch/windows.out" >&2; fail=1; }
  if [ -z "$(find "$pilot" -type f -name flight_history.csv)" ]; then
    echo "windows: no logbook under $pilot" >&2
    fail=1
  fi
  one_logbook_line "$pilot"
  # What a killed run had written depends on when the kill met the writer thread, on any system: the
  # continued flights are held to the same logbook line and summary.
  same_files "killed at ${kill_at} s and continued, under 'Hélène Müller'" "$scratch/linux-resumed" "$pilot" \
    --only 'flight_history\.csv$|_[A-Z0-9]+_[A-Z0-9]+_[A-Z0-9]+\.json$'
  echo "windows: left in the continued flight's folder:"
  (cd "$pilot" && find . -type f | sort | sed 's/^/  /')
  exit "$fail"
  ;;

*)
  echo "usage: wine-run.sh gtest|transport|flight <windows build> ..." >&2
  exit 2
  ;;
esac
