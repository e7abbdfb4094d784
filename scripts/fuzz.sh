#!/usr/bin/env bash
# Builds the fuzz targets as libFuzzer programs (clang, address + undefined sanitizers) and runs
# each for SECONDS over its corpus in fuzz/corpus. An input that crashes a target, leaks or hangs is
# copied into that corpus, so ./test checks it from then on, and the script fails.
#   scripts/fuzz.sh [SECONDS [TARGET...]]      e.g. scripts/fuzz.sh 60, scripts/fuzz.sh 300 replay_reader
# FUZZ_JOBS targets run at once, and as many compile jobs build them (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[ $# -gt 0 ] && shift
jobs="${FUZZ_JOBS:-4}"

bash scripts/deps.sh
# clang and its libFuzzer runtime are needed here only, never by ./play or ./test.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
missing=()
for p in "${FUZZ_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then missing+=("$p"); fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
  else
    echo "These packages are missing: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

# Coverage for libFuzzer in every library, not only in the targets. clang 14 cannot compile
# coroutines with coverage and its function-type check together ("Cannot represent a difference
# across sections"), so that one check of the undefined-behaviour sanitizer stays off here.
sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined"
# clang 14 leaves sized deallocation off unless asked (g++ has it on); the object pools free by size.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_CXX_FLAGS="-O1 -fno-omit-frame-pointer -fsized-deallocation $sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DSUDS_FUZZ=ON \
  -DSUDS_TESTS=OFF -DSUDS_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$jobs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/targets/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

# Runs one target; its libFuzzer output goes to build/fuzz/logs/NAME.log.
run_target() {
  local name="$1"
  local work="build/fuzz/work/$name" artifacts="build/fuzz/artifacts/$name/"
  mkdir -p "$work" "$artifacts" build/fuzz/logs
  # New inputs go to the work folder: the repository keeps seeds and failures, not every find.
  "build/fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts" "$work" "fuzz/corpus/$name" \
    >"build/fuzz/logs/$name.log" 2>&1
}

failed=0
pids=()
for name in "${targets[@]}"; do
  if [ ! -x "build/fuzz/fuzz/fuzz_$name" ]; then
    echo "no fuzz target '$name' (see fuzz/targets)" >&2
    exit 2
  fi
  rm -rf "build/fuzz/artifacts/$name"
  run_target "$name" &
  pids+=($!)
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

for name in "${targets[@]}"; do
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "build/fuzz/logs/$name.log" | grep -oE '[0-9]+$' || echo "?")
  found=0
  for f in "build/fuzz/artifacts/$name"/*; do
    [ -e "$f" ] || continue
    found=1
    kept="fuzz/corpus/$name/failed-$(basename "$f")"
    cp "$f" "$kept"
    echo "$name: FAILED on an input, kept as $kept (log: build/fuzz/logs/$name.log)"
  done
  if [ "$found" -eq 0 ] && grep -qE '^(==[0-9]+==ERROR|fuzz check failed|SUMMARY: )' "build/fuzz/logs/$name.log"; then
    found=1
    echo "$name: FAILED without an artifact (log: build/fuzz/logs/$name.log)"
  fi
  [ "$found" -eq 1 ] && failed=1
  [ "$found" -eq 0 ] && echo "$name: $runs inputs in ${seconds}s, nothing found"
done
exit "$failed"
