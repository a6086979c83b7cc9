#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test through ctest.
#   JXCORE_SANITIZE=1     build and test with AddressSanitizer and UBSan instead (build-sanitize/)
#   JXCORE_BUILD_DIR      build folder (default build/ or build-sanitize/)
#   JXCORE_JOBS           parallel build and test jobs (default: number of cores)
#   JXCORE_ALLOW_SKIPS=1  let skipped tests pass; without it a skipped test fails the run
#   extra arguments go to ctest (for example -R foundation_)
# The tests run against real tools (servers, seeders, picture and PDF tools, an X server): one
# that is missing after deps.sh fails the run before the build, so that no run passes by
# skipping what it could not check.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh

# Program (package) pairs the tests need.
required_tools=(
  aria2c:aria2 opentracker:opentracker mktorrent:mktorrent nginx:nginx-light
  convert:imagemagick exiv2:exiv2 pdftoppm:poppler-utils pdfinfo:poppler-utils
  Xvfb:xvfb xauth:xauth python3:python3 openssl:openssl dbus-run-session:dbus localedef:locales iconv:libc-bin
)
missing_tools=()
for pair in "${required_tools[@]}"; do
  command -v "${pair%%:*}" >/dev/null 2>&1 || missing_tools+=("${pair%%:*} (package ${pair#*:})")
done
[ -r /usr/share/iso-codes/json/iso_639-2.json ] || missing_tools+=("iso_639-2.json (package iso-codes)")
if [ ${#missing_tools[@]} -gt 0 ]; then
  echo "test.sh: the tests need these, which are missing after deps.sh:" >&2
  printf '  %s\n' "${missing_tools[@]}" >&2
  exit 1
fi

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
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$log" || status=$?
[ "$status" -eq 0 ] || exit "$status"

# ctest counts a skipped test as not run, and still exits with 0.
skipped=$(grep -E '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log" || true)
if [ -n "$skipped" ]; then
  if [ "${JXCORE_ALLOW_SKIPS:-0}" = 1 ]; then
    echo "test.sh: skipped tests allowed (JXCORE_ALLOW_SKIPS=1):"
    echo "$skipped"
  else
    echo "test.sh: these tests were skipped, which fails the run (JXCORE_ALLOW_SKIPS=1 allows it):" >&2
    echo "$skipped" >&2
    exit 1
  fi
fi
