#!/usr/bin/env bash
# Downloads one 256 MB torrent from a loopback aria2c seeder (tracker: opentracker) with two
# leechers in turn: aria2c and the library's engine (jxbench_torrent_download).
# transmission-cli cannot take part: it drops every peer address in 127.0.0.0/8, so it never
# connects to a loopback seeder (the script says so when it is installed).
# Prints wall time, CPU seconds and peak anonymous resident memory of each, and the ratios to
# aria2c. Everything listens on 127.0.0.1; the seeder and tracker stop when the script ends.
#   JXCORE_BUILD_DIR   build folder holding bench/jxbench_torrent_download (default: build)
#   JXBENCH_SIZE_MB    payload size (default 256)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${JXCORE_BUILD_DIR:-build}
engine="$build/bench/jxbench_torrent_download"
[ -x "$engine" ] || { echo "build $engine first (cmake --build $build --target jxbench_torrent_download)"; exit 1; }
for tool in aria2c opentracker mktorrent; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/deps.sh installs it)"; exit 1; }
done

PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3
exec "$PYTHON" - "$engine" "${JXBENCH_SIZE_MB:-256}" <<'PY'
import hashlib, os, resource, shutil, socket, subprocess, sys, tempfile, time

engine, size_mb = os.path.abspath(sys.argv[1]), int(sys.argv[2])
root = tempfile.mkdtemp(prefix="jxbench-torrent-")
procs = []

def free_port():
    s = socket.socket(); s.bind(("127.0.0.1", 0)); p = s.getsockname()[1]; s.close(); return p

def wait_port(port, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        try:
            socket.create_connection(("127.0.0.1", port), 0.2).close(); return True
        except OSError:
            time.sleep(0.05)
    return False

def bg(args, **kw):
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
    procs.append(p); return p

def info_hash(path):
    data = open(path, "rb").read()
    def skip(i):
        c = data[i:i+1]
        if c == b"i": return data.index(b"e", i) + 1
        if c in (b"l", b"d"):
            i += 1
            while data[i:i+1] != b"e": i = skip(i)
            return i + 1
        colon = data.index(b":", i); return colon + 1 + int(data[i:colon])
    i = 1
    while data[i:i+1] != b"e":
        k_end = skip(i); v_end = skip(k_end)
        if data[i:k_end] == b"4:info": return hashlib.sha1(data[k_end:v_end]).hexdigest()
        i = v_end
    raise SystemExit("no info dictionary")

def measure(name, args, out_file, env=None):
    """Runs one leecher; returns wall seconds, CPU seconds and peak RssAnon in MiB."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.time()
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    peak = 0
    while p.poll() is None:
        try:
            for line in open("/proc/%d/status" % p.pid):
                if line.startswith("RssAnon:"): peak = max(peak, int(line.split()[1]))
        except OSError:
            pass
        if time.time() - start > 600:
            p.kill(); p.wait(); raise SystemExit(name + ": no finish within 600 s")
        time.sleep(0.05)
    wall = time.time() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    ok = p.returncode == 0 and os.path.exists(out_file) and sha(out_file) == payload_sha
    return wall, cpu, peak / 1024.0, ok

def sha(path):
    h = hashlib.sha1()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""): h.update(chunk)
    return h.hexdigest()

try:
    os.makedirs(root + "/seed"); os.makedirs(root + "/tracker", mode=0o755)
    os.chmod(root, 0o755)
    payload = root + "/seed/payload.bin"
    with open(payload, "wb") as f:
        for _ in range(size_mb): f.write(os.urandom(1 << 20))
    payload_sha = sha(payload)
    tracker_port, seed_port = free_port(), free_port()
    announce = "http://127.0.0.1:%d/announce" % tracker_port
    subprocess.run(["mktorrent", "-a", announce, "-l", "20", "-o", root + "/payload.torrent", payload],
                   check=True, stdout=subprocess.DEVNULL)
    with open(root + "/tracker/whitelist", "w") as f: f.write(info_hash(root + "/payload.torrent") + "\n")
    os.chmod(root + "/tracker/whitelist", 0o644)
    bg(["opentracker", "-i", "127.0.0.1", "-p", str(tracker_port), "-P", str(tracker_port),
        "-d", root + "/tracker", "-w",
        "/whitelist" if os.geteuid() == 0 else root + "/tracker/whitelist"])  # chroot only as root
    if not wait_port(tracker_port): raise SystemExit("tracker did not start")
    common = ["--enable-dht=false", "--enable-dht6=false", "--bt-enable-lpd=false",
              "--enable-peer-exchange=false", "--disable-ipv6=true", "--summary-interval=0",
              "--console-log-level=error", "--follow-torrent=false"]
    bg(["aria2c"] + common + ["--seed-ratio=0.0", "--bt-seed-unverified=true",
        "--listen-port=%d" % seed_port, "--dir=" + root + "/seed", root + "/payload.torrent"])
    if not wait_port(seed_port): raise SystemExit("seeder did not start")

    results = {}
    out = root + "/aria2"
    results["aria2c"] = measure("aria2c", ["aria2c"] + common + ["--seed-time=0",
        "--listen-port=%d" % free_port(), "--dir=" + out, root + "/payload.torrent"], out + "/payload.bin")

    env = dict(os.environ, JXBENCH_TORRENT=root + "/payload.torrent", JXBENCH_DIR=root + "/jx",
               QT_QPA_PLATFORM="offscreen")
    results["JXCore engine"] = measure("engine", [engine], root + "/jx/engine0/payload.bin", env)

    base = results["aria2c"]
    print("%d MB torrent from a loopback aria2c seeder" % size_mb)
    print("%-18s %9s %9s %12s %8s %8s %8s %s" % ("leecher", "time s", "CPU s", "anon RSS MiB",
                                               "time/a2", "CPU/a2", "RSS/a2", "data"))
    for name, (wall, cpu, rss, ok) in results.items():
        print("%-18s %9.2f %9.2f %12.1f %8.2f %8.2f %8.2f %s" % (name, wall, cpu, rss,
              wall / base[0] if base[0] else 0, cpu / base[1] if base[1] else 0,
              rss / base[2] if base[2] else 0, "ok" if ok else "DIFFERS"))
    if shutil.which("transmission-cli"):
        print("transmission-cli: not measured (it refuses peers on 127.0.0.0/8, so a loopback "
              "seeder is unreachable for it)")
finally:
    for p in procs:
        p.terminate()
        try: p.wait(5)
        except subprocess.TimeoutExpired: p.kill()
    shutil.rmtree(root, ignore_errors=True)
PY
