#!/usr/bin/env bash
# Configures and builds the browser tree: tests/web/build.sh BUILD_DIR. The page is BUILD_DIR/site
# (src/app/web/make_site.py makes it from what the linker writes to BUILD_DIR/out).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/build/web}"
# emscripten 3.1.6 needs Debian's node modules at -O1 and above.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# The machine is shared: at most eight jobs (SUDS_WEB_JOBS sets fewer).
cmake --build "$out" --target suds_site -j "${SUDS_WEB_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}"
