#!/usr/bin/env bash
# Runs a command under an X server of its own:
#   run-with-xvfb.sh [Xvfb options] -- command [arguments]
# Xvfb picks a free display itself and reports it (-displayfd), so runs started at the same
# moment never race for a display number. The server does not reset when its last client
# leaves (-noreset): the library opens a short probe connection before the application's own,
# which would otherwise meet a server in the middle of its reset. It stops when the command
# ends; the command's exit code is the script's.
set -euo pipefail

server_args=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  server_args+=("$1")
  shift
done
if [ $# -lt 2 ]; then
  echo "usage: $0 [Xvfb options] -- command [arguments]" >&2
  exit 2
fi
shift
for tool in Xvfb xauth mcookie; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 127; }
done

work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Only clients with the cookie get in: the server reads every entry of the file, a client looks
# its display up, so the entry for the display the server picks is added once it is known.
export XAUTHORITY="$work/Xauthority"
cookie=$(mcookie)
xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -noreset -auth "$XAUTHORITY" "${server_args[@]}" \
  3>"$work/display" &
server=$!
# The read ends with the number, or with nothing when the server could not start.
display=
read -r -t 60 display <"$work/display" || true
if [ -z "$display" ]; then
  echo "$0: Xvfb did not report a display" >&2
  exit 1
fi
export DISPLAY=":$display"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"

status=0
"$@" || status=$?
exit "$status"
