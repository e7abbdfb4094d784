#!/usr/bin/env bash
# The browser check as one ctest case: tests/web/ctest.sh NATIVE_SUDS BUILD_DIR. Skipped (exit 77)
# where emscripten, brotli or chromium is missing: WEB_PACKAGES=1 bash scripts/deps.sh installs them, and
# CI does so by itself.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if ! command -v emcmake >/dev/null || ! command -v brotli >/dev/null || ! { command -v chromium >/dev/null || [ -n "${SUDS_CHROMIUM:-}" ]; }; then
  echo "skipped: emscripten, brotli or chromium is not installed (WEB_PACKAGES=1 bash scripts/deps.sh)"
  exit 77
fi
bash "$root/tests/web/build.sh" "$2"
python3 "$root/tests/web/run.py" --native "$1" --site "$2/site" --shots "$2/shots"
