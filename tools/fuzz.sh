#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang-16 (ASan + UBSan) in build/fuzz and runs
# every harness at once for SECONDS each on its corpus: the committed seeds, the real content,
# and what earlier runs found (kept in build/fuzz/corpus). Crashes land in build/fuzz/artifacts.
# Usage: tools/fuzz.sh [SECONDS]   (default 600); exits non-zero when a harness failed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
build=${PINYIN_FUZZ_BUILD:-build/fuzz}
cc=${PINYIN_FUZZ_CC:-clang-16}
cxx=${PINYIN_FUZZ_CXX:-clang++-16}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_CXX_COMPILER="$cxx" -DPINYIN_FUZZ=ON -DPINYIN_TESTS=OFF "${launcher[@]}" >/dev/null
harnesses=(replies version_file asset scene package script)
grep -q "fuzz_server_request" "$build/build.ninja" && harnesses+=(server_request)
cmake --build "$build" -j "$(nproc)" --target "${harnesses[@]/#/fuzz_}"

# Seeds from the real content.
seed() { mkdir -p "$build/corpus/$1" && cp -n "${@:2}" "$build/corpus/$1/" 2>/dev/null || true; }
for h in "${harnesses[@]}"; do seed "$h" fuzz/corpus/"$h"/*; done
seed scene assets/scenes/*.json
seed script tests/e2e/*.script tests/e2e/*.steps
python3 - "$build/corpus" <<'PY'
import glob, os, sys, zipfile, io
out = sys.argv[1]
kinds = ["clip.json", "video.json", "json", "svg", "png", "jpg", "wav", "ogg", "txt"]
# Assets: the first byte picks the kind; a few real files of each.
for i, kind in enumerate(kinds):
    files = sorted(glob.glob("assets/**/*." + kind, recursive=True))
    files = [f for f in files if os.path.getsize(f) <= 64 * 1024][:6]
    for n, f in enumerate(files):
        with open(f, "rb") as src, open(f"{out}/asset/{kind}-{n}", "wb") as dst:
            dst.write(bytes([i]) + src.read())
# Packages: the sample lesson and small built ones.
for n, d in enumerate(sorted(glob.glob("assets/packages/*/"))[:4]):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        for f in sorted(glob.glob(d + "**/*", recursive=True)):
            if os.path.isfile(f) and os.path.getsize(f) <= 256 * 1024 and f.endswith((".json", ".svg", ".png", ".txt")):
                z.write(f, os.path.relpath(f, d))
    open(f"{out}/package/{os.path.basename(d.rstrip('/'))}.tesmo", "wb").write(buf.getvalue())
PY

mkdir -p "$build/artifacts" "$build/logs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp
# Suppressions name functions: the stacks must be symbolized.
symbolizer=$(command -v llvm-symbolizer-16 || command -v /usr/lib/llvm-16/bin/llvm-symbolizer || command -v llvm-symbolizer || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=$symbolizer
pids=()
for h in "${harnesses[@]}"; do
  mkdir -p "$build/artifacts/$h"
  "$build/fuzz/fuzz_$h" "$build/corpus/$h" -max_total_time="$seconds" -rss_limit_mb=2560 -timeout=25 \
    -max_len=1048576 -print_final_stats=1 -artifact_prefix="$build/artifacts/$h/" >"$build/logs/$h.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!harnesses[@]}"; do
  h=${harnesses[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$h.log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$build/logs/$h.log" | tail -1 || true)
  echo "fuzz $h: $result, ${execs:-?} runs, ${cov:-cov: ?}, corpus $(ls "$build/corpus/$h" | wc -l)"
  [ "$result" = ok ] || tail -40 "$build/logs/$h.log"
done
exit $status
