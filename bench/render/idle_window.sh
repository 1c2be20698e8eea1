#!/bin/bash
# Idle CPU of the app sitting on the map in a window under Xvfb.
# Usage: bench/render/idle_window.sh path/to/pinyin [runs]
# Prints the process CPU (user + system) as % of one core over 10 s per run.
set -u
bin=$(realpath "${1:?usage: idle_window.sh path/to/pinyin [runs]}")
runs=${2:-3}
hz=$(getconf CLK_TCK)
work=$(mktemp -d /tmp/idle_window.XXXXXX)
trap 'rm -rf "$work"' EXIT
cat > "$work/idle.script" <<'SCRIPT'
wait 0.5
tap Canvas/useragPanel/xieyi/agree
wait 0.1
tap Canvas/visitorBtn
until scene pinyin_map 20
wait 25
SCRIPT
cd "$work"
for r in $(seq "$runs"); do
    rm -rf data out.log
    xvfb-run -a "$bin" --data "$work/data" --server http://127.0.0.1:9 \
        --resources http://127.0.0.1:9/res/ --script idle.script > out.log 2>&1 &
    runner=$!
    for _ in $(seq 120); do grep -q "scene loaded: pinyin_map" out.log 2>/dev/null && break; sleep 0.5; done
    # the app is the process whose --data is this run's directory
    pid=$(pgrep -f -- "--data $work/data" | while read -r p; do
        [ "$(cat /proc/$p/comm 2>/dev/null)" = "$(basename "$bin" | cut -c1-15)" ] && echo "$p"; done | head -1)
    if [ -z "$pid" ]; then echo "run $r: app did not reach the map"; kill "$runner" 2>/dev/null; wait; continue; fi
    sleep 3
    t0=$(awk '{print $14+$15}' /proc/$pid/stat)
    sleep 10
    t1=$(awk '{print $14+$15}' /proc/$pid/stat)
    awk -v d=$((t1 - t0)) -v hz="$hz" -v r="$r" 'BEGIN { printf "idle map run %d: %.1f %% of a core\n", r, 100 * d / hz / 10 }'
    kill "$pid" 2>/dev/null
    wait
done
