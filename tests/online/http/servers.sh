#!/usr/bin/env bash
# Starts or stops the test servers of the HTTP downloaders, all below one folder:
#   servers.sh start DIR [BIGMB]   nginx on 127.0.0.1:80, the misbehaving server on 127.0.0.2:80,
#                                  test files (files/big.bin of BIGMB MB, default 200) and the
#                                  version check's files below update/
#   servers.sh stop DIR
# DIR/state reads "ready", or "skip: reason" when port 80 cannot be used (not root).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cmd=${1:?start or stop}
dir=${2:?server folder}
bigmb=${3:-200}

stop_pid() {  # stops the process whose id the file holds, if it is still ours
  local f=$1
  [ -f "$f" ] || return 0
  local pid
  pid=$(cat "$f" 2>/dev/null || true)
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$f"
}

stop_all() {
  stop_pid "$dir/nginx.pid"
  stop_pid "$dir/misbehave.pid"
}

wait_port() {  # address; true when something answers HTTP on port 80 within 10 s
  for _ in $(seq 1 100); do
    if python3 -c "import socket,sys; s=socket.create_connection(('$1',80),0.5); s.close()" 2>/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

port_taken() {  # address; true when something listens on port 80 there
  python3 -c "import socket; s=socket.create_connection(('$1',80),0.5); s.close()" 2>/dev/null
}

other_run() {  # prints the folder of another run of these servers, if one is running
  local f found
  for f in /proc/[0-9]*/cmdline; do
    found=$(tr '\0' ' ' 2>/dev/null < "$f" | grep -o -- "-p [^ ]*online_http_servers" | cut -c4-)
    if [ -n "$found" ] && [ "$found" != "$dir" ]; then
      echo "$found"
      return 0
    fi
  done
  return 1
}

crlf() { sed 's/$/\r/'; }

make_update_files() {  # the version check's files: version INI files, update log, setup
  local u=$1
  mkdir -p "$u"
  [ -f "$u/JXSetup.exe" ] || head -c 2000000 /dev/urandom > "$u/JXSetup.exe"
  local sha
  sha=$(sha256sum "$u/JXSetup.exe" | cut -d' ' -f1)
  printf 'Release notes of 9.1.0\nFaster start-up\nFixed printing\n' | crlf > "$u/UpdateLog.txt"
  for lang in "" CN; do
    {
      echo "[Update]"
      echo "LatestVersion=9.1.0"
      echo "QueryPeriod=24"
      echo "[URL]"
      echo "LatestURL=http://127.0.0.1/update/"
      echo "LatestEXE=http://127.0.0.1/update/JXSetup.exe"
      echo "LatestInfo=Version 9.1.0${lang:+ ($lang)}|Faster start-up"
      echo "LatestSHA256=$sha"
      echo "UpdateLog=http://127.0.0.1/update/UpdateLog.txt"
      echo "DailyUseStat=http://127.0.0.1/update/stat/daily"
      echo "MonthUseStat=http://127.0.0.1/update/stat/month"
      echo "FirstUseStat=http://127.0.0.1/update/stat/first"
    } | crlf > "$u/Version$lang.ini"
  done
}

case "$cmd" in
stop)
  stop_all
  echo "servers stopped"
  ;;
start)
  mkdir -p "$dir"
  stop_all
  rm -f "$dir/state"
  if [ "$(id -u)" -ne 0 ]; then
    echo "skip: the HTTP tests need port 80 on loopback, which only root may bind" | tee "$dir/state"
    exit 0
  fi
  command -v nginx >/dev/null || PATH=$PATH:/usr/sbin
  if ! command -v nginx >/dev/null; then
    echo "nginx is not installed (scripts/deps.sh installs nginx-light)" >&2
    exit 1
  fi
  mkdir -p "$dir/tmp" "$dir/www/files" "$dir/www/norange" "$dir/www/gzip" "$dir/www/dir/sub"
  www=$dir/www
  if [ ! -f "$www/files/big.bin" ] || [ "$(stat -c %s "$www/files/big.bin")" -ne $((bigmb * 1048576)) ]; then
    head -c $((bigmb * 1048576)) /dev/urandom > "$www/files/big.bin.part"
    mv "$www/files/big.bin.part" "$www/files/big.bin"
  fi
  [ -f "$www/files/small.bin" ] || head -c 100000 /dev/urandom > "$www/files/small.bin"
  : > "$www/files/empty.bin"
  if [ ! -f "$www/files/huge.bin" ]; then  # 2 GiB + 1000 bytes, sparse but for its last 1000
    truncate -s 2147483648 "$www/files/huge.bin"
    head -c 1000 /dev/urandom >> "$www/files/huge.bin"
  fi
  [ -f "$www/files/Mixed.BIN" ] || head -c 777 /dev/urandom > "$www/files/Mixed.BIN"
  [ -f "$www/files/name with blank.bin" ] || head -c 1234 /dev/urandom > "$www/files/name with blank.bin"
  [ -f "$www/norange/mid.bin" ] || head -c 3000000 /dev/urandom > "$www/norange/mid.bin"
  make_update_files "$www/update"
  if [ ! -f "$www/gzip/text.txt.gz" ]; then
    python3 -c "import sys; sys.stdout.write(''.join('line %d of the compressed text\n' % i for i in range(20000)))" \
      | gzip -9 > "$www/gzip/text.txt.gz"
  fi
  # Another build folder's test run may hold the port with the same servers: wait a while for
  # it, then skip rather than fight over the port.
  if port_taken 127.0.0.1 || port_taken 127.0.0.2; then
    for _ in $(seq 1 60); do
      port_taken 127.0.0.1 || port_taken 127.0.0.2 || break
      sleep 1
    done
    if (port_taken 127.0.0.1 || port_taken 127.0.0.2) && other_run; then
      echo "skip: port 80 is held by the test servers of another build folder ($(other_run))" \
        | tee "$dir/state"
      exit 0
    fi
  fi
  user=""
  [ "$(id -u)" -eq 0 ] && user="user root;"
  sed -e "s#@DIR@#$dir#g" -e "s#@USER@#$user#" "$here/nginx.conf.in" > "$dir/nginx.conf"
  : > "$dir/access.log"
  if ! nginx -p "$dir" -e "$dir/error.log" -c "$dir/nginx.conf"; then
    echo "nginx did not start; is port 80 on 127.0.0.1 taken? (installing nginx-light may have" \
      "started the system's own nginx service, which the tests do not use: stop it first)" >&2
    cat "$dir/error.log" >&2 || true
    exit 1
  fi
  py=python3
  [ -x /usr/bin/python3 ] && py=/usr/bin/python3
  setsid "$py" "$here/misbehave.py" 127.0.0.2 80 "$dir/misbehave.pid" \
    > "$dir/misbehave.log" 2>&1 < /dev/null &
  if ! wait_port 127.0.0.1 || ! wait_port 127.0.0.2; then
    echo "the test servers do not answer" >&2
    cat "$dir/misbehave.log" >&2 || true
    stop_all
    exit 1
  fi
  echo ready > "$dir/state"
  echo "servers ready in $dir"
  ;;
*)
  echo "usage: $0 start|stop DIR [BIGMB]" >&2
  exit 2
  ;;
esac
