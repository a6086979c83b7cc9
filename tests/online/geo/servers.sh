#!/usr/bin/env bash
# Starts or stops the geocoding test server (geoserver.py) with its state in one folder:
#   servers.sh start DIR    DIR/state.json names its port and this run's made-up keys
#   servers.sh stop DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cmd=${1:?start or stop}
dir=${2:?server folder}

stop_server() {
  [ -f "$dir/state.json" ] || return 0
  local pid
  pid=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['pid'])" "$dir/state.json" 2>/dev/null || true)
  # Only a process that runs our script is ours to stop.
  if [ -n "$pid" ] && tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -q "geoserver.py"; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$dir/state.json"
}

case "$cmd" in
stop)
  stop_server
  echo "geocoding server stopped"
  ;;
start)
  mkdir -p "$dir"
  stop_server
  py=python3
  [ -x /usr/bin/python3 ] && py=/usr/bin/python3
  setsid "$py" "$here/geoserver.py" "$dir" > "$dir/server.log" 2>&1 < /dev/null &
  for _ in $(seq 1 100); do
    [ -f "$dir/state.json" ] && break
    sleep 0.1
  done
  if [ ! -f "$dir/state.json" ]; then
    echo "the geocoding server did not start" >&2
    cat "$dir/server.log" >&2 || true
    exit 1
  fi
  echo "geocoding server ready in $dir"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
