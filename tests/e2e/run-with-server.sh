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
. "$(dirname "$0")/start-server.sh"
start_server "$server" "$work" "$content"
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
