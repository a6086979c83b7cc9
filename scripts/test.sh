#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test through ctest.
#   JXCORE_SANITIZE=1   build and test with AddressSanitizer and UBSan instead (build-sanitize/)
#   JXCORE_BUILD_DIR    build folder (default build/ or build-sanitize/)
#   JXCORE_JOBS         parallel build and test jobs (default: number of cores)
#   extra arguments go to ctest (for example -R foundation_)
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh

jobs=${JXCORE_JOBS:-$(nproc)}
if [ "${JXCORE_SANITIZE:-0}" = 1 ]; then
  build=${JXCORE_BUILD_DIR:-build-sanitize}
  type=Sanitize
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  build=${JXCORE_BUILD_DIR:-build}
  type=RelWithDebInfo
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="$type"
cmake --build "$build" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
