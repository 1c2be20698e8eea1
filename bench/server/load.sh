#!/usr/bin/env bash
# Load figures of pinyin-server on loopback: the progress upload and download, beside
# a static file of the same size as the download reply.
# Usage: bench/server/load.sh PATH/TO/pinyin-server [SECONDS] [CONNECTIONS]
# Builds nothing; starts the given binary on a free port with a temp database and stops it.
# PINYIN_BENCH_DB=SPEC uses that storage (for example a PostgreSQL URI) instead.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:?usage: load.sh PATH/TO/pinyin-server [SECONDS] [CONNECTIONS]}"
secs="${2:-5}"
conns="${3:-16}"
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

# One signed-in user with a realistic record.
code="$(curl -sf "$base/dev/wxcode?account=bench")"
openid="$(curl -sf "$base/mp/auth?code=$code" | sed -n 's/.*"openid":"\([^"]*\)".*/\1/p')"
progress='alreadyPlayscName&01a02o03e04i05u06v07b08p09m10f_canNnm&2_CuowuNum&3_CuowuZi&|大|小|山_isalreadyPlayscName&True_iscanNnm&True_PlayeDay&2024年3月5日_PlayNnm&1'
body=" {\"openid\":\"$openid\",\"progress\":\"$progress\"}"
curl -sf -H 'Content-Type: application/json' --data-binary "$body" "$base/game/Progress/insertGameUserProgress" >/dev/null
download="/game/Progress/GetGaUserProgressByOpenid?openid=$openid"
size="$(curl -sf "$base$download" | wc -c)"
head -c "$size" /dev/zero | tr '\0' 'x' >"$tmp/content/same-size.txt"

cat >"$tmp/upload.lua" <<LUA
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.body = [[$body]]
LUA

echo "storage: $(sed -n 's/.* storage \([a-z]*\).*/\1/p' "$tmp/server.log")"
echo "pinyin-server load, wrk -t2 -c$conns -d${secs}s on loopback ($(nproc) cores); reply $size bytes"
printf '%-34s %12s %10s %10s\n' "request" "requests/s" "p50" "p99"
run() {
  local name="$1" url="$2"; shift 2
  local out
  out="$(wrk -t2 -c"$conns" -d"${secs}s" --latency "$@" "$url")"
  if grep -q 'Non-2xx' <<<"$out"; then echo "$name: error replies"; echo "$out"; exit 1; fi
  printf '%-34s %12s %10s %10s\n' "$name" "$(awk '/Requests\/sec/ {print $2}' <<<"$out")" \
    "$(awk '$1 == "50%" {print $2}' <<<"$out")" "$(awk '$1 == "99%" {print $2}' <<<"$out")"
}
run "progress upload (POST)" "$base/game/Progress/insertGameUserProgress" -s "$tmp/upload.lua"
run "progress download (GET)" "$base$download"
run "static file, same size (GET)" "$base/res/same-size.txt"
