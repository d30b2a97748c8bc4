#!/usr/bin/env bash
# Two builds of the renderers' benchmark side by side on one 640 x 480 x 24
# screen, and the peer engine's OpenGL figure with them when its folder is
# given: ROUNDS rounds, each running every one of them once. The order turns
# round each round (A, B, peer, then peer, B, A), since on a shared machine
# the place in a round weighs on a figure as much as a change does. Prints
# each round's shown frame rates, then the medians of each build's figures and
# of each round's ratios B / A (and B / peer).
#
# Usage: bench/paired_rounds.sh ROUNDS BENCH_A BENCH_B [PEER_DIR]
#   BENCH_A, BENCH_B: bench_direct3d_renderer programs, e.g. one built from
#   the commit before a change and one from after it (make bench-pair).
set -euo pipefail

rounds=$1
a=$(realpath "$2")
b=$(realpath "$3")
peer=${4:-}
[[ -n $peer && ! -f $peer/run.sh ]] && peer=""

source "$(dirname "$0")/screen_and_figures.sh" 80
ratio() { awk -v x="$1" -v y="$2" 'BEGIN { if (x > 0 && y > 0) printf "%.3f", x / y; else print "-" }'; }
median() { grep -v '^-*$' | sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }

declare -A fps  # [build,renderer,round]
declare -a peer_rate
run_bench() {  # build name, program, round
  local out
  out=$("$2" --benchmark_filter='/Shown' --benchmark_min_time=2 2>/dev/null)
  for r in Software Direct3D Glide; do fps[$1,$r,$3]=$(fps_of "$r/Shown" <<<"$out"); done
}
run_peer() {
  [[ -z $peer ]] && return
  peer_rate[$1]=$(bash "$peer/run.sh" 600 2>/dev/null | peer_fps opengl)
}

for ((round = 1; round <= rounds; ++round)); do
  if ((round % 2)); then
    run_bench A "$a" "$round"; run_bench B "$b" "$round"; run_peer "$round"
  else
    run_peer "$round"; run_bench B "$b" "$round"; run_bench A "$a" "$round"
  fi
  line="round $round (load $(cut -d' ' -f1 /proc/loadavg)):"
  for r in Software Direct3D Glide; do line+=" $r A ${fps[A,$r,$round]:--} B ${fps[B,$r,$round]:--};"; done
  [[ -n $peer ]] && line+=" peer OpenGL ${peer_rate[$round]:--}"
  echo "$line"
done

echo
printf '%-10s %9s %9s %9s %9s\n' "medians" A B "B / A" "B / peer"
for r in Software Direct3D Glide; do
  col() { for ((round = 1; round <= rounds; ++round)); do echo "${fps[$1,$r,$round]:-}"; done | median; }
  ba=$(for ((round = 1; round <= rounds; ++round)); do ratio "${fps[B,$r,$round]:-0}" "${fps[A,$r,$round]:-0}"; echo; done | median)
  bp="-"
  if [[ -n $peer && $r == Direct3D ]]; then
    bp=$(for ((round = 1; round <= rounds; ++round)); do ratio "${fps[B,$r,$round]:-0}" "${peer_rate[$round]:-0}"; echo; done | median)
  fi
  printf '%-10s %9s %9s %9s %9s\n' "$r" "$(col A)" "$(col B)" "$ba" "$bp"
done
[[ -n $peer ]] && printf '%-10s %9s\n' "peer" "$(printf '%s\n' "${peer_rate[@]}" | median)"
exit 0
