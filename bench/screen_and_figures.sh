# Sourced by the comparison scripts: a 640 x 480 x 24 screen of their own when
# none is set (its display number searched from $1), and reading figures out of
# the benchmarks' and the peer's output.

xpid=""
if [[ -z ${DISPLAY:-} ]]; then
  for n in $(seq "$1" $(($1 + 9))); do [[ -e /tmp/.X$n-lock ]] || break; done
  export DISPLAY=:$n
  Xvfb "$DISPLAY" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  sleep 2
fi
trap '[[ -n $xpid ]] && kill $xpid 2>/dev/null' EXIT

# Frames per second of one benchmark in google-benchmark's table ("fps=123.4/s").
fps_of() { awk -v name="$1/real_time" '$1 == name { for (i = 1; i <= NF; ++i) if ($i ~ /^fps=/) { sub(/^fps=/, "", $i); sub(/\/s$/, "", $i); printf "%.1f\n", $i } }'; }
# The peer's "peer NAME: N frames in S s = F fps" line.
peer_fps() { awk -v name="peer $1:" 'index($0, name) == 1 { for (i = 1; i <= NF; ++i) if ($i == "fps,") print $(i - 1) }'; }
