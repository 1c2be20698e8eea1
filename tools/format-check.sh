#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format (14, with .clang-format) makes of it.
# Covers the folders below, which are formatted; the others are added once they pass.
# Usage: tools/format-check.sh [FOLDER...]   (default: the list below)
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "format-check: clang-format 14 is not installed" >&2
  exit 1
fi
folders=(
  server tests/server
  engine/anim engine/host engine/input engine/media engine/physics engine/platform engine/resources
  lessons tools
  tests/window tests/engine/anim tests/engine/audio tests/engine/media tests/engine/physics tests/engine/platform
)
[ $# -gt 0 ] && folders=("$@")
differ=0
while IFS= read -r -d '' file; do
  if ! "$format" --style=file "$file" | cmp -s - "$file"; then
    echo "format-check: $file differs from clang-format (run: $format -i $file)"
    differ=1
  fi
done < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print0 | sort -z)
exit $differ
