#!/usr/bin/env bash
# Downloads a 512 MB file from nginx on loopback with CHttpDownload, QHttpDownloader, curl and
# wget in one run, and prints throughput, CPU seconds per GB and peak memory of each, with the
# ratios to curl. Needs root (nginx listens on 127.0.0.1:80, as the raw-socket downloader
# speaks port 80 only) and a build with jxbench_http_download.
#   bench/http_download.sh [BUILD_DIR]      (default build/)
#   JXBENCH_RUNS=3 runs of each tool, the best one counts.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${1:-build}" && pwd)
prog=$build/bench/jxbench_http_download
[ -x "$prog" ] || { echo "build $prog first (cmake --build $build --target jxbench_http_download)" >&2; exit 1; }
command -v curl >/dev/null && command -v wget >/dev/null || { echo "curl and wget are needed (scripts/deps.sh)" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "port 80 needs root" >&2; exit 1; }

srv=$build/bench/http_servers
out=$(mktemp -d "${TMPDIR:-/tmp}/jxbench-http-XXXXXX")
trap 'bash "$root/tests/online/http/servers.sh" stop "$srv" >/dev/null; rm -rf "$out"' EXIT
bash "$root/tests/online/http/servers.sh" start "$srv" 512 >/dev/null
url=http://127.0.0.1/files/big.bin

python3 - "$prog" "$url" "$out" "$srv/www/files/big.bin" "${JXBENCH_RUNS:-3}" <<'EOF'
import hashlib, os, subprocess, sys, time

prog, url, out, source, runs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
size = os.path.getsize(source)
target = os.path.join(out, "download.bin")

def sha(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()

expected = sha(source)
tools = {
    "CHttpDownload": [prog, "fetch", "chttp", url, target],
    "QHttpDownloader": [prog, "fetch", "qhttp", url, target],
    "curl": ["curl", "-s", "-f", "-o", target, url],
    "wget": ["wget", "-q", "-O", target, url],
}

def run(cmd):
    if os.path.exists(target):
        os.remove(target)
    start = time.monotonic()
    with open(os.path.join(out, "stderr.log"), "w+") as err:
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err)
        _, status, usage = os.wait4(p.pid, 0)
        wall = time.monotonic() - start
        if os.waitstatus_to_exitcode(status) != 0:
            err.seek(0)
            raise SystemExit("%s failed: %s" % (cmd[0], err.read()))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0

results = {}
for name, cmd in tools.items():
    best = None
    for _ in range(runs):
        r = run(cmd)
        if best is None or r[0] < best[0]:
            best = r
    if sha(target) != expected:
        raise SystemExit("%s: the downloaded file differs from the source" % name)
    os.remove(target)
    results[name] = best

gb = size / 1e9
print("%d MB from nginx on loopback, best of %d runs" % (size // 1048576, runs))
print("%-16s %10s %10s %10s   %s" % ("tool", "MB/s", "CPU s/GB", "peak MB", "vs curl: speed, CPU/GB"))
c = results["curl"]
for name, (wall, cpu, rss) in results.items():
    print("%-16s %10.0f %10.3f %10.1f   %.2fx, %.2fx" % (
        name, size / 1048576 / wall, cpu / gb, rss, c[0] / wall, (cpu / gb) / (c[1] / gb)))
EOF
