#!/usr/bin/env bash
# run-script.sh PINYIN SCRIPT DATADIR [extra pinyin options]
set -u
bin=$1 script=$2 data=$3
shift 3
rm -rf "$data"
mkdir -p "$data"
exec "$bin" --headless --data "$data" --script "$script" "$@"
