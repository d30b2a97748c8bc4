#!/usr/bin/env bash
# Our shown frame rates of the standard scene beside a peer engine's, taken in
# one run on one 640 x 480 x 24 screen: ours and the peer's benchmark take
# turns RUNS times (3 by default), each going first in every other run, and
# the medians are printed with their ratios. On a shared machine a figure
# alone says little; a ratio of two figures taken moments apart says more, so
# every run's load is printed too.
#
# Usage: bench/peer_compare.sh BENCH_DIR PEER_DIR [RUNS]   (make bench-peer runs it)
# PEER_DIR holds the peer's run.sh; without it there is nothing to compare.
set -euo pipefail

bench=$(cd "$1" && pwd)/bench_direct3d_renderer
peer=$2
runs=${3:-3}
if [[ ! -x $peer/run.sh && ! -f $peer/run.sh ]]; then
  echo "bench-peer: no peer benchmark in $peer: nothing to compare"
  exit 0
fi

source "$(dirname "$0")/screen_and_figures.sh" 90
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0 && b > 0) printf "%.2f", a / b; else print "-" }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }

declare -a software direct3d glide burning opengl
for ((run = 1; run <= runs; ++run)); do
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  # Turn and turn about: whichever runs second in a run is the one a busy
  # machine has warmed up for.
  if ((run % 2)); then
    ours=$("$bench" --benchmark_filter='/Shown' --benchmark_min_time=2 2>/dev/null)
    theirs=$(bash "$peer/run.sh" 600 2>/dev/null)
  else
    theirs=$(bash "$peer/run.sh" 600 2>/dev/null)
    ours=$("$bench" --benchmark_filter='/Shown' --benchmark_min_time=2 2>/dev/null)
  fi
  software[run]=$(fps_of Software/Shown <<<"$ours")
  direct3d[run]=$(fps_of Direct3D/Shown <<<"$ours")
  glide[run]=$(fps_of Glide/Shown <<<"$ours")
  burning[run]=$(peer_fps burning <<<"$theirs")
  opengl[run]=$(peer_fps opengl <<<"$theirs")
  printf 'run %d (load %s): software %s fps, peer burning %s fps (%s); Direct3D %s fps, peer opengl %s fps (%s)\n' \
    "$run" "$load" "${software[run]:--}" "${burning[run]:--}" "$(ratio "${software[run]:-0}" "${burning[run]:-0}")" \
    "${direct3d[run]:--}" "${opengl[run]:--}" "$(ratio "${direct3d[run]:-0}" "${opengl[run]:-0}")"
done

# Medians of each figure, and of each run's ratio.
row() {  # label, ours array, theirs array, goal
  local -n a=$2 b=$3
  local per_run=()
  for ((run = 1; run <= runs; ++run)); do per_run+=("$(ratio "${a[run]:-0}" "${b[run]:-0}")"); done
  printf '%-52s %8s %8s %8s   %s\n' "$1" "$(printf '%s\n' "${a[@]:-}" | grep . | median)" \
    "$(printf '%s\n' "${b[@]:-}" | grep . | median)" "$(printf '%s\n' "${per_run[@]}" | grep -v '^-$' | median)" "$4"
}
echo
printf '%-52s %8s %8s %8s   %s\n' "frame shown (present included), medians of $runs runs" ours peer ratio goal
row "software renderer vs the peer's software rasterizer" software burning ">= 2"
row "Direct3D renderer vs the peer's OpenGL driver" direct3d opengl ">= 1"
if [[ -n ${glide[1]:-} ]]; then
  row "Glide renderer vs our Direct3D renderer" glide direct3d ">= 0.9"
fi
