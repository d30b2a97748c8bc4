#!/usr/bin/env bash
# The show as people watch it: full screen on a 1920 x 1080 screen, each
# renderer idle, beside one busy process (a shell loop at normal priority) and
# beside a compiler at nice 10 (one of the project's files compiled again and
# again), and in a 640 x 480 window for the processor time it costs there. Each run
# plays SECONDS of the show with --stats (no wait for the display's refresh)
# and prints the steps not drawn, the frame times and the processor time the
# program took per second of show.
#
# Usage: bench/fullscreen_show.sh BUILD_DIR [SECONDS] [RUNS]   (make bench-fullscreen)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "$1")
seconds=${2:-30}
runs=${3:-2}
data=$build/data
[[ -x $build/demo/quorin && -d $data ]] || { echo "fullscreen_show: no $build/demo/quorin or $data (make data)"; exit 2; }

# A screen of its own, whatever DISPLAY says.
for n in $(seq 60 69); do [[ -e /tmp/.X$n-lock ]] || break; done
export DISPLAY=:$n
unset WAYLAND_DISPLAY
Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
busy=""
stop_busy() {
  [[ -z $busy ]] && return
  pkill -P "$busy" 2>/dev/null || true
  { kill "$busy" && wait "$busy"; } 2>/dev/null || true
  busy=""
}
trap 'stop_busy; kill $xpid 2>/dev/null' EXIT
sleep 2

export vblank_mode=0 SDL_AUDIODRIVER=dummy QUORIN_MESSAGE_BOXES=0

# One run: renderer, condition (idle|busy|compiler), where (full|window). Prints
# "not-drawn steps p50 p99 cpu-per-second".
play() {
  local log cpu
  log=$(mktemp)
  case $2 in
    busy) bash -c 'while :; do :; done' & busy=$! ;;
    compiler)
      nice -n 10 bash -c "while :; do g++ -std=c++20 -O2 -I'$root' -c '$root/engine/render/software/SoftwareRasterizers.cpp' -o /dev/null; done" &
      busy=$! ;;
  esac
  local where=()
  [[ $3 == window ]] && where=(--window 640x480)
  (cd "$data" && /usr/bin/time -f 'cpu %U %S' timeout -s TERM "$seconds" ../demo/quorin --renderer "$1" --stats \
    "${where[@]}") 2>"$log" >/dev/null || true
  stop_busy
  awk '/^steps taken:/ { steps = $3; secs = $5 }
       /^steps not drawn:/ { nd = $4 }
       /^frame time:/ { p50 = $3; p99 = $9 }
       /^cpu / { cpu = $2 + $3 }
       END { printf "%s %s %s %s %.2f\n", nd, steps, p50, p99, (secs > 0 ? cpu / secs : 0) }' "$log"
  rm -f "$log"
}

printf '%-10s %-8s %-7s %4s %16s %8s %8s %16s\n' renderer load where run "not drawn/steps" p50 p99 "cpu s / show s"
for ((run = 1; run <= runs; ++run)); do
  for r in direct3d software glide; do
    for c in idle busy compiler; do
      read -r nd steps p50 p99 cpu < <(play "$r" "$c" full)
      printf '%-10s %-8s %-7s %4d %16s %8s %8s %16s\n' "$r" "$c" full "$run" "$nd/$steps" "$p50" "$p99" "$cpu"
    done
    read -r nd steps p50 p99 cpu < <(play "$r" idle window)
    printf '%-10s %-8s %-7s %4d %16s %8s %8s %16s\n' "$r" idle 640x480 "$run" "$nd/$steps" "$p50" "$p99" "$cpu"
  done
done
echo "goals: full screen, no step undrawn idle and at most 0.5 % beside the busy loop;"
echo "       cpu per second full screen at most 1.5 x that in the 640 x 480 window"
