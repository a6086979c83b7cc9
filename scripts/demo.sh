#!/usr/bin/env bash
# Installs what is missing, builds the library and the demo host, and starts jxdemo.
# Arguments go to jxdemo, for example:
#   scripts/demo.sh --open about --screenshot about.png
#   scripts/demo.sh --list
# Without a display it runs under xvfb-run.
#   JXCORE_BUILD_DIR    build folder (default build/)
#   JXCORE_JOBS         parallel build jobs (default: number of cores)
set -euo pipefail
caller=$(pwd)
cd "$(dirname "$0")/.."
root=$(pwd)

./scripts/deps.sh

build=${JXCORE_BUILD_DIR:-build}
jobs=${JXCORE_JOBS:-$(nproc)}
cmake -S . -B "$build" -DJXCORE_BUILD_EXAMPLES=ON >/dev/null
cmake --build "$build" -j "$jobs" --target jxdemo

demo="$build/examples/jxdemo/jxdemo"
case "$build" in /*) ;; *) demo="$root/$demo" ;; esac
# Relative screenshot paths are taken from where the script was called.
cd "$caller"
args=("$@")

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if [ "${QT_QPA_PLATFORM:-}" = offscreen ]; then
    exec "$demo" "${args[@]}"
  fi
  export QT_QPA_PLATFORM=xcb
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$demo" "${args[@]}"
fi
exec "$demo" "${args[@]}"
