#!/usr/bin/env bash
# A longer monkey run: every lesson package and practice page (the folders of assets/packages and
# the lesson files of assets/lessons) played by the monkey for SECONDS of game time each, all at
# once (nproc at a time), each against its own reference server (tests/e2e/run-monkey.sh).
# Usage: tools/monkey.sh SECONDS [SEED [PACKAGE ...]]
#   SEED      default: drawn from the clock and printed; the same seed replays the same runs
#   PACKAGE   only these (e.g. 01a huiben); default: all
# Builds the sanitizer configuration of ./test in build/test (PINYIN_MONKEY_BUILD=DIR another
# folder, PINYIN_MONKEY_TYPE=Release an optimised build without sanitizers, where a frame may take
# 100 ms). Each run keeps its log in DIR/monkey/PACKAGE/pinyin.log; a failure prints its report
# and the command that replays it. Exits 1 when a run failed.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: tools/monkey.sh SECONDS [SEED [PACKAGE ...]]" >&2; exit 2; }
seconds=$1
seed=${2:-$(( $(date +%s) % 100000 ))}
shift $(( $# >= 2 ? 2 : 1 ))
build=${PINYIN_MONKEY_BUILD:-build/test}
type=${PINYIN_MONKEY_TYPE:-Debug}
sanitize=ON
[ "$type" = Release ] && sanitize=OFF
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DPINYIN_SANITIZE=$sanitize -DPINYIN_TESTS=ON \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target pinyin pinyin-server content
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp

packages=("$@")
if [ ${#packages[@]} -eq 0 ]; then
  for d in assets/packages/*/; do packages+=("$(basename "$d")"); done
  for f in assets/lessons/*.json; do
    case $f in *.spoken.json|*/versions.json) ;; *) packages+=("$(basename "$f" .json)") ;; esac
  done
fi
work=$build/monkey
mkdir -p "$work"
echo "monkey: ${#packages[@]} packages, $seconds s each, seed $seed"
printf '%s\n' "${packages[@]}" | sort -u |
  xargs -P "$(nproc)" -I{} bash -c 'tests/e2e/run-monkey.sh "$@" >"$4.out" 2>&1 && echo "passed {}" || { cat "$4.out"; echo "FAILED {}"; }' \
    -- "$build/app/pinyin" "$build/server/pinyin-server" {} "$work/{}" "$build/content" "$seconds" "$seed" |
  tee "$work/summary.txt"
failed=$(grep -c '^FAILED ' "$work/summary.txt" || true)
echo "monkey: $failed of ${#packages[@]} failed (seed $seed)"
[ "$failed" -eq 0 ]
