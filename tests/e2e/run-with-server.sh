#!/usr/bin/env bash
# run-with-server.sh PINYIN SERVER SCRIPT_PREFIX WORKDIR CONTENT
# Starts the reference server on a free loopback port serving CONTENT (text-message codes fixed
# to 246810), signs up a development account, then runs SCRIPT_PREFIX.1.steps, .2.steps, ...
# each on a fresh data folder. With PINYIN_E2E_SOUND=FILE the steps run in the window (a display
# is needed) with SDL's disk audio driver recording the mixer's output (16-bit stereo) to
# FILE.STEPS for each steps file.
set -u
bin=$1 server=$2 prefix=$3 work=$4 content=$5
rm -rf "$work"; mkdir -p "$work"
"$server" --listen 127.0.0.1:0 --db "$work/server.db" --content "$content" --dev --dev-code 246810 >"$work/server.log" 2>&1 &
spid=$!
trap 'kill $spid 2>/dev/null; wait $spid 2>/dev/null' EXIT
base=
for _ in $(seq 100); do
  base=$(grep -o 'http://127.0.0.1:[0-9]*' "$work/server.log" | head -n1)
  [ -n "$base" ] && break
  sleep 0.05
done
[ -n "$base" ] || { echo "server did not start"; cat "$work/server.log"; exit 1; }
code=$(curl -sf "$base/dev/wxcode?account=kid") || { echo "no dev code"; exit 1; }
curl -sf "$base/mp/auth?code=$code" >/dev/null || { echo "sign-up failed"; exit 1; }
mode=(--headless)
if [ -n "${PINYIN_E2E_SOUND:-}" ]; then
  mode=()
  export SDL_AUDIODRIVER=disk
fi
status=0
for step in "$prefix".*.steps; do
  data="$work/data-$(basename "$step")"
  mkdir -p "$data"
  [ -n "${PINYIN_E2E_SOUND:-}" ] && export SDL_DISKAUDIOFILE="$PINYIN_E2E_SOUND.$(basename "$step")"
  "$bin" "${mode[@]}" --data "$data" --server "$base" --resources "$base/res/" --script "$step" || { status=1; break; }
done
exit $status
