#!/usr/bin/env bash
# run-script.sh PINYIN SCRIPT DATADIR CONTENT [extra pinyin options]
# The data folder starts with the sample lesson stored, as if it had been downloaded. The app
# server and resource host are a loopback port nothing listens on (port 1), so every request is
# refused at once, whatever else runs on the machine (a reference server on the default port
# 8765 would otherwise answer).
set -u
bin=$1 script=$2 data=$3 content=$4
shift 4
rm -rf "$data"
mkdir -p "$data"
cp "$content/sample.tesmo" "$content/sampleVer.conf" "$data/" 2>/dev/null || true
exec "$bin" --headless --data "$data" --server http://127.0.0.1:1 --resources http://127.0.0.1:1/res/ \
  --script "$script" "$@"
