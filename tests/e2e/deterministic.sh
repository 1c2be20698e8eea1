#!/usr/bin/env bash
# deterministic.sh PINYIN SCRIPT WORKDIR CONTENT [RUNS [BUSY]]
# Plays SCRIPT headless RUNS times at once (default 3) while BUSY busy-loop processes (default 4)
# load the machine, with a screenshot after every "wait" line, and fails unless every run wrote
# the same log and the same pictures: a script's frames are game time, so load changes nothing.
# The one part of a line that may differ from run to run is the time curl reports for a refused
# connection ("after 0 ms" on an idle machine, more under load); it is masked before comparing.
set -u
bin=$1 script=$2 work=$3 content=$4 runs=${5:-3} busy=${6:-4}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"; mkdir -p "$work"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; }
trap cleanup EXIT
for _ in $(seq "$busy"); do
  (while :; do :; done) &
  pids+=($!)
done
runners=()
for i in $(seq "$runs"); do
  mkdir -p "$work/run$i"
  awk -v dir="$work/run$i" '{ print } /^wait / { printf "screenshot %s/shot-%03d.png\n", dir, ++n }' "$script" \
    >"$work/run$i/script"
  bash "$here/run-script.sh" "$bin" "$work/run$i/script" "$work/run$i/data" "$content" >"$work/run$i/log" 2>&1 &
  runners+=($!)
done
status=0
for i in $(seq "$runs"); do
  wait "${runners[$((i - 1))]}" || { echo "run $i failed:"; tail -n 20 "$work/run$i/log"; status=1; }
  # The screenshots name their own run's folder; the rest of the log is compared as it is.
  sed -E "s|$work/run$i/|RUN/|g; s/ after [0-9]+ ms/ after N ms/g" "$work/run$i/log" >"$work/run$i/log.cmp"
done
[ "$status" = 0 ] || exit 1
shots=$(ls "$work/run1"/shot-*.png 2>/dev/null | wc -l)
[ "$shots" -gt 0 ] || { echo "no screenshots written"; exit 1; }
for i in $(seq 2 "$runs"); do
  if ! diff -u "$work/run1/log.cmp" "$work/run$i/log.cmp"; then
    echo "run $i logged differently from run 1"
    status=1
  fi
  for shot in "$work/run1"/shot-*.png; do
    name=$(basename "$shot")
    cmp -s "$shot" "$work/run$i/$name" || { echo "run $i: $name differs from run 1"; status=1; }
  done
done
[ "$status" = 0 ] && echo "$runs runs under load: identical logs and $shots identical screenshots each"
exit $status
