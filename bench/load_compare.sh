#!/usr/bin/env bash
# The renderers' shown frame rates of the standard scene on an idle machine
# and beside one busy process (a shell loop, as a compiler or a browser tab
# keeps a core busy), taken in turns in one run: ROUNDS rounds, each running
# the benchmark idle, beside the loop at normal priority and beside it at
# nice 10, the order turning round each round. Prints each round's figures,
# then the medians and each renderer's median ratio busy / idle.
#
# Usage: bench/load_compare.sh BENCH [ROUNDS]   (make bench-load runs it)
#   BENCH: a bench_direct3d_renderer program.
set -euo pipefail

bench=$(realpath "$1")
rounds=${2:-2}

source "$(dirname "$0")/screen_and_figures.sh" 70
ratio() { awk -v x="$1" -v y="$2" 'BEGIN { if (x > 0 && y > 0) printf "%.2f", x / y; else print "-" }'; }
median() { grep -v '^-*$' | sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }

busy=""
stop_busy() { [[ -n $busy ]] && { kill "$busy" && wait "$busy"; } 2>/dev/null || true; busy=""; }
trap 'stop_busy; [[ -n $xpid ]] && kill $xpid 2>/dev/null' EXIT

declare -A fps  # [condition,renderer,round]
conditions=(idle busy nice10)
run_bench() {  # condition, round
  case $1 in
    busy) bash -c 'while :; do :; done' & busy=$! ;;
    nice10) nice -n 10 bash -c 'while :; do :; done' & busy=$! ;;
  esac
  local out
  out=$("$bench" --benchmark_filter='/Shown' --benchmark_min_time=2 2>/dev/null)
  stop_busy
  for r in Software Direct3D Glide; do fps[$1,$r,$2]=$(fps_of "$r/Shown" <<<"$out"); done
}

for ((round = 1; round <= rounds; ++round)); do
  order=("${conditions[@]}")
  ((round % 2)) || order=(nice10 busy idle)
  for c in "${order[@]}"; do run_bench "$c" "$round"; done
  line="round $round:"
  for r in Software Direct3D Glide; do
    line+=" $r idle ${fps[idle,$r,$round]:--} busy ${fps[busy,$r,$round]:--} nice10 ${fps[nice10,$r,$round]:--};"
  done
  echo "$line"
done

echo
printf '%-10s %9s %9s %9s %12s %14s\n' "medians" idle busy nice10 "busy / idle" "nice10 / idle"
for r in Software Direct3D Glide; do
  col() { for ((round = 1; round <= rounds; ++round)); do echo "${fps[$1,$r,$round]:-}"; done | median; }
  per_round() { for ((round = 1; round <= rounds; ++round)); do ratio "${fps[$1,$r,$round]:-0}" "${fps[idle,$r,$round]:-0}"; echo; done | median; }
  printf '%-10s %9s %9s %9s %12s %14s\n' "$r" "$(col idle)" "$(col busy)" "$(col nice10)" "$(per_round busy)" "$(per_round nice10)"
done
echo "goal: busy / idle >= 0.5 for every renderer"
