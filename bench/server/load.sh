#!/usr/bin/env bash
# Load figures of pinyin-server on loopback: the progress upload and download, beside
# a static file of the same size as the download reply, at each connection count; then
# the time from SIGTERM to the process's end with connections open.
# Usage: bench/server/load.sh PATH/TO/pinyin-server [SECONDS] [CONNECTIONS ...]
# (default 5 s at 16 and at 64 connections). Builds nothing; starts the given binary on a
# free port with a temp database and stops it. PINYIN_BENCH_DB=SPEC uses that storage (for
# example a PostgreSQL URI) instead. Exits 1 when a target is missed: upload >= 0.5 x and
# download >= 0.8 x the static-file rate of the same run, p99 under 50 ms, no socket time-outs,
# stopped within 1 s of SIGTERM.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:?usage: load.sh PATH/TO/pinyin-server [SECONDS] [CONNECTIONS ...]}"
secs="${2:-5}"
shift $(($# >= 2 ? 2 : $#))
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(16 64)
command -v wrk >/dev/null || "$here/../../tools/deps.sh" wrk
command -v curl >/dev/null || "$here/../../tools/deps.sh" curl

tmp="$(mktemp -d)"
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

mkdir -p "$tmp/content"
"$bin" --listen 127.0.0.1:0 --db "${PINYIN_BENCH_DB:-$tmp/bench.db}" --content "$tmp/content" --dev --dev-code 123456 \
  2>"$tmp/server.log" &
pid=$!
base=
for _ in $(seq 100); do
  base="$(sed -n 's/.*listening on \(http:[^ ]*\).*/\1/p' "$tmp/server.log")"
  [ -n "$base" ] && break
  sleep 0.05
done
[ -n "$base" ] || { echo "server did not start:"; cat "$tmp/server.log"; exit 1; }

# Signed-in users with a realistic record; the upload load rotates over them.
users=64
progress='alreadyPlayscName&01a02o03e04i05u06v07b08p09m10f_canNnm&2_CuowuNum&3_CuowuZi&|大|小|山_isalreadyPlayscName&True_iscanNnm&True_PlayeDay&2024年3月5日_PlayNnm&1'
{
  echo 'wrk.method = "POST"'
  echo 'wrk.headers["Content-Type"] = "application/json"'
  echo 'local bodies = {}'
} >"$tmp/upload.lua"
for i in $(seq "$users"); do
  code="$(curl -sf "$base/dev/wxcode?account=bench$i")"
  openid="$(curl -sf "$base/mp/auth?code=$code" | sed -n 's/.*"openid":"\([^"]*\)".*/\1/p')"
  body=" {\"openid\":\"$openid\",\"progress\":\"$progress\"}"
  [ "$i" = 1 ] && first="$openid" && firstBody="$body"
  echo "bodies[$i] = [[$body]]" >>"$tmp/upload.lua"
done
cat >>"$tmp/upload.lua" <<'LUA'
local n = 0
request = function()
  n = n % #bodies + 1
  return wrk.format(nil, nil, nil, bodies[n])
end
LUA
curl -sf -H 'Content-Type: application/json' --data-binary "$firstBody" "$base/game/Progress/insertGameUserProgress" >/dev/null
download="/game/Progress/GetGaUserProgressByOpenid?openid=$first"
size="$(curl -sf "$base$download" | wc -c)"
head -c "$size" /dev/zero | tr '\0' 'x' >"$tmp/content/same-size.txt"

# wrk's latency figure in ms.
ms() { awk -v t="$1" 'BEGIN { v = t + 0; if (t ~ /us$/) v /= 1000; else if (t ~ /[0-9]s$/ && t !~ /ms$/) v *= 1000; else if (t ~ /m$/) v *= 60000; printf "%.3f", v }'; }

missed=()
echo "storage: $(sed -n 's/.* storage \([a-z]*\).*/\1/p' "$tmp/server.log")"
echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)"
for conns in "${counts[@]}"; do
  echo
  echo "pinyin-server load, wrk -t2 -c$conns -d${secs}s on loopback; reply $size bytes"
  printf '%-30s %12s %8s %10s %10s %9s\n' "request" "requests/s" "x static" "p50" "p99" "time-outs"
  declare -A rate p50 p99 timeouts
  run() {
    local key="$1" url="$2"; shift 2
    local out
    out="$(wrk -t2 -c"$conns" -d"${secs}s" --latency "$@" "$url")"
    if grep -q 'Non-2xx' <<<"$out"; then echo "$key: error replies"; echo "$out"; exit 1; fi
    rate[$key]="$(awk '/Requests\/sec/ {print $2}' <<<"$out")"
    p50[$key]="$(awk '$1 == "50%" {print $2}' <<<"$out")"
    p99[$key]="$(awk '$1 == "99%" {print $2}' <<<"$out")"
    timeouts[$key]="$(sed -n 's/.*Socket errors:.*timeout \([0-9]*\).*/\1/p' <<<"$out")"
    timeouts[$key]="${timeouts[$key]:-0}"
  }
  run static "$base/res/same-size.txt"
  run upload "$base/game/Progress/insertGameUserProgress" -s "$tmp/upload.lua"
  run download "$base$download"
  for key in upload download static; do
    ratio="$(awk -v a="${rate[$key]}" -v b="${rate[static]}" 'BEGIN { printf "%.2f", a / b }')"
    name=$([ "$key" = upload ] && echo "progress upload (POST)" || ([ "$key" = download ] && echo "progress download (GET)" || echo "static file, same size (GET)"))
    printf '%-30s %12s %8s %10s %10s %9s\n' "$name" "${rate[$key]}" "$ratio" "${p50[$key]}" "${p99[$key]}" "${timeouts[$key]}"
    want=$([ "$key" = upload ] && echo 0.5 || ([ "$key" = download ] && echo 0.8 || echo 0))
    awk -v r="$ratio" -v w="$want" 'BEGIN { exit !(r + 0 >= w + 0) }' || missed+=("$key at $conns: $ratio x static, want $want")
    awk -v p="$(ms "${p99[$key]}")" 'BEGIN { exit !(p + 0 < 50) }' || missed+=("$key at $conns: p99 ${p99[$key]}")
    [ "${timeouts[$key]}" = 0 ] || missed+=("$key at $conns: ${timeouts[$key]} socket time-outs")
  done
done

# Stop under load, with an idle connection and a request that never ends open as well.
exec 3<>"/dev/tcp/127.0.0.1/${base##*:}"
printf 'GET /res/same-size.txt HTTP/1.1\r\nHost: x\r\n\r\n' >&3
exec 4<>"/dev/tcp/127.0.0.1/${base##*:}"
printf 'GET /res/same-size.txt HTTP/1.1\r\n' >&4
wrk -t2 -c64 -d5s "$base$download" >/dev/null 2>&1 &
load=$!
sleep 1
start="$(date +%s%N)"
kill -TERM "$pid"
wait "$pid" || true
end="$(date +%s%N)"
pid=
wait "$load" 2>/dev/null || true
exec 3>&- 4>&-
stop_ms=$(((end - start) / 1000000))
echo
echo "stop on SIGTERM under load with connections open: ${stop_ms} ms"
[ "$stop_ms" -lt 1000 ] || missed+=("stop took ${stop_ms} ms")

if [ ${#missed[@]} -gt 0 ]; then
  echo
  printf 'missed: %s\n' "${missed[@]}"
  exit 1
fi
echo "all targets met"
