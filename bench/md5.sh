#!/usr/bin/env bash
# MD5 throughput of the library's digest against md5sum and `openssl dgst -md5` on the same
# 256 MiB file (in the page cache), in one run. Prints MB/s of each and the ratios.
#   bench/md5.sh [BUILD_DIR]      (default build/)
#   JXBENCH_RUNS=3 runs of each tool, the best one counts; JXBENCH_MD5_MIB=256 the file size.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
prog=$build/bench/jxbench_MD5
[ -x "$prog" ] || { echo "build $prog first (cmake --build $build --target jxbench_MD5)" >&2; exit 1; }
command -v md5sum >/dev/null || { echo "md5sum is needed (coreutils)" >&2; exit 1; }
command -v openssl >/dev/null || { echo "openssl is needed (package openssl)" >&2; exit 1; }

out=$(mktemp -d "${TMPDIR:-/tmp}/jxbench-md5-XXXXXX")
trap 'rm -rf "$out"' EXIT
mib=${JXBENCH_MD5_MIB:-256}
head -c "$((mib << 20))" /dev/urandom > "$out/data.bin"

python3 - "$prog" "$out/data.bin" "${JXBENCH_RUNS:-3}" "$mib" <<'PY'
import subprocess, sys, time
prog, path, runs, mib = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
open(path, "rb").read()  # into the page cache

def run(cmd, own=False):
    best, digest = None, None
    for _ in range(runs):
        t = time.perf_counter()
        text = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
        wall = time.perf_counter() - t
        if own:
            digest, seconds = text.split()[0], float(text.split()[1])
        else:
            digest, seconds = text.split()[-1] if "=" in text else text.split()[0], wall
        best = seconds if best is None else min(best, seconds)
    return digest.lower(), best

results = {
    "JXCore MD5": run([prog, "file", path], own=True),
    "md5sum": run(["md5sum", path]),
    "openssl dgst -md5": run(["openssl", "dgst", "-md5", "-r", path]),
}
digests = {d for d, _ in results.values()}
if len(digests) != 1:
    sys.exit("digests differ: %s" % results)
print("MD5 of %d MiB (best of %d runs), digest %s" % (mib, runs, digests.pop()))
base = results["JXCore MD5"][1]
for name, (_, seconds) in results.items():
    print("  %-18s %8.1f MB/s   JXCore time / this time = %.2f" % (name, mib * 1.048576 / seconds, base / seconds))
PY
