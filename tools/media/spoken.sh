#!/usr/bin/env bash
# Rewrites the spoken forms of the narration (assets/narration/*.spoken.json) after a text
# changed; installs the converter (npm package pinyin-pro, locked) on first use.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ ! -d "$here/spoken/node_modules/pinyin-pro" ]; then
  (cd "$here/spoken" && npm ci --silent --no-audit --no-fund)
fi
exec python3 "$here/spoken.py" "$@"
