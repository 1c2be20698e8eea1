#!/usr/bin/env bash
# run-monkey.sh PINYIN SERVER PACKAGE WORKDIR CONTENT SECONDS SEED [FRAME_MS [OPENING_MS [GROWTH_MB]]]
# Starts the reference server on a free loopback port serving CONTENT, signs in its development
# account, opens the content package PACKAGE (stored in the data folder, as if downloaded) from
# the map and lets the monkey play it and whatever it leads to for SECONDS of game time with
# SEED. The same seed replays the same run. The script is kept as WORKDIR/monkey.script. With
# PACKAGE "-" the app plays from its first start as a guest (pinyin --monkey SECONDS SEED).
set -u
bin=$1 server=$2 package=$3 work=$4 content=$5 seconds=$6 seed=$7
shift 7
rm -rf "$work"; mkdir -p "$work/data"
. "$(dirname "$0")/start-server.sh"
start_server "$server" "$work" "$content"
if [ "$package" = - ]; then
  # The app's own monkey mode, from its first start.
  "$bin" --headless --data "$work/data" --server "$base" --resources "$base/res/" --monkey "$seconds" "$seed" \
    >"$work/pinyin.log" 2>&1
  status=$?
  [ $status -eq 0 ] || { tail -n 60 "$work/pinyin.log"; echo "monkey failed from the start with seed $seed"; }
  exit $status
fi
cp "$content/$package.tesmo" "$content/${package}Ver.conf" "$work/data/" || exit 1
cat >"$work/monkey.script" <<SCRIPT
set store openid dev-wx-kid
set store u_id 1
wait 0.5
tap Canvas/useragPanel/xieyi/agree
until scene pinyin_map
load $package "" true $package
until scene $package 60
monkey $seconds $seed $*
SCRIPT
"$bin" --headless --data "$work/data" --server "$base" --resources "$base/res/" --script "$work/monkey.script" \
  >"$work/pinyin.log" 2>&1
status=$?
if [ $status -ne 0 ]; then
  tail -n 60 "$work/pinyin.log"
  echo "monkey failed on $package with seed $seed (status $status); replay: $0 $bin $server $package $work $content $seconds $seed $*"
fi
exit $status
