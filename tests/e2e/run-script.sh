#!/usr/bin/env bash
# run-script.sh PINYIN SCRIPT DATADIR CONTENT [extra pinyin options]
# The data folder starts with the sample lesson stored, as if it had been downloaded.
set -u
bin=$1 script=$2 data=$3 content=$4
shift 4
rm -rf "$data"
mkdir -p "$data"
cp "$content/sample.tesmo" "$content/sampleVer.conf" "$data/" 2>/dev/null || true
exec "$bin" --headless --data "$data" --script "$script" "$@"
