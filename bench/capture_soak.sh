#!/usr/bin/env bash
# The soak: kelcapture plays the show for FRAMES frames (100 000 by default,
# about half an hour) and its resident memory is read at a tenth of them and
# again at the end. A capture keeps nothing of the frames it has written, so
# the two should stay within 5% of each other; the script fails otherwise.
#
# Usage: bench/capture_soak.sh BUILD_DIR [FRAMES]   (make soak runs it)
set -euo pipefail

build=$(cd "$1" && pwd)
frames=${2:-100000}
early=$((frames / 10))
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

resident_kb() { awk -v field="$2" '$1 == field ":" { print $2 }' "/proc/$1/status" 2>/dev/null || true; }
megabytes() { awk -v kb="$1" 'BEGIN { printf "%.1f MB", kb / 1024 }'; }

# Few pictures: one every tenth of the run, the first of which marks the
# early reading.
cd "$build/data"
../apps/kelcapture --out "$out" --frames "$frames" --every "$early" >/dev/null &
capture=$!
early_picture=$(printf '%s/frame-%05d.png' "$out" "$early")

at_early="" at_end="" peak=""
while kill -0 "$capture" 2>/dev/null; do
  now=$(resident_kb "$capture" VmRSS)
  high=$(resident_kb "$capture" VmHWM)
  if [ -n "$now" ]; then
    at_end=$now
    peak=$high
    if [ -z "$at_early" ] && [ -e "$early_picture" ]; then
      at_early=$now
      echo "frame $early: $(megabytes "$at_early") resident"
    fi
  fi
  sleep 0.5
done
wait "$capture"

if [ -z "$at_early" ] || [ -z "$at_end" ]; then
  echo "soak: no reading of kelcapture's memory" >&2
  exit 1
fi
growth=$(awk -v a="$at_early" -v b="$at_end" 'BEGIN { printf "%+.1f", (b - a) * 100 / a }')
echo "frame $frames: $(megabytes "$at_end") resident (peak $(megabytes "$peak")), ${growth}% since frame $early"
awk -v a="$at_early" -v b="$at_end" 'BEGIN { exit (b - a) * 100 / a > 5 ? 1 : 0 }' ||
  { echo "soak: resident memory grew by more than 5%" >&2; exit 1; }
