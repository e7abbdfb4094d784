#!/usr/bin/env bash
# The browser check: installs emscripten and chromium when missing, builds the desktop game
# (build/asan, as ./test does) and the page (build/web), then compares them in headless Chromium.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
WEB_PACKAGES=1 bash scripts/deps.sh
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSUDS_SANITIZE=ON >/dev/null
cmake --build build/asan --target suds
bash tests/web/build.sh "$PWD/build/web"
python3 tests/web/run.py --native build/asan/suds --site build/web/site --shots build/web/shots "$@"
