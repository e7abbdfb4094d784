#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, or says exactly how to.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libglm-dev libstb-dev nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri libegl-mesa0
  # The designer tools (scripts/balance) and their test: Dask with its distributed scheduler, pandas,
  # matplotlib.
  python3 python3-dask python3-distributed python3-pandas python3-matplotlib
)

# The browser build and its check: ./web and tests/web/check.sh ask for these with WEB_PACKAGES=1, and
# CI installs them so that ./test runs the browser check (which is skipped where they are missing).
if [ "${WEB_PACKAGES:-0}" = 1 ] || [ "${CI:-}" = true ]; then
  PACKAGES+=(emscripten chromium brotli)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
else
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  echo "then run this command again." >&2
  exit 1
fi
