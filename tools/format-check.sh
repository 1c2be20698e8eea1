#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format (14, with .clang-format) makes of it.
# Covers every C++ folder of the tree.
# Usage: tools/format-check.sh [FOLDER...]   (default: the list below)
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "format-check: clang-format 14 is not installed" >&2
  exit 1
fi
folders=(
  server engine host app content frame map net progress settings lessonkit lessons games tools fuzz bench tests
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
