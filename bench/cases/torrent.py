"""Torrent downloads from a loopback aria2c seeder (tracker: opentracker): the engine against
aria2c as a leecher. transmission-cli cannot take part: it drops every peer address in
127.0.0.0/8, so it never reaches a loopback seeder.

The first byte is taken on the loopback device: the run's transfer has begun once the device
has carried FIRST_BYTES more than when the run started (the tracker's answers and the
handshakes stay far below that), the same way for both sides."""
import hashlib
import os
import shutil
import socket
import subprocess
import time

from run import Case, Side, SkipCase, output_file, sha256_file

SIZES_MB = (16, 256, 1024)
FIRST_BYTES = 256 << 10
COMMON = ["--enable-dht=false", "--enable-dht6=false", "--bt-enable-lpd=false",
          "--enable-peer-exchange=false", "--disable-ipv6=true", "--summary-interval=0",
          "--console-log-level=error", "--follow-torrent=false"]


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def wait_port(port, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        try:
            socket.create_connection(("127.0.0.1", port), 0.2).close()
            return True
        except OSError:
            time.sleep(0.05)
    return False


def loopback_bytes():
    with open("/proc/net/dev") as f:
        for line in f:
            name, _, rest = line.partition(":")
            if name.strip() == "lo":
                return int(rest.split()[0])
    raise SkipCase("no loopback device in /proc/net/dev")


class TransferStart:
    """Side.before and Side.started of one side: the loopback byte count at the start of a run,
    and whether the run has moved FIRST_BYTES since."""

    def __init__(self, folder):
        self.folder = folder
        self.base = 0

    def before(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.base = loopback_bytes()

    def started(self):
        return loopback_bytes() - self.base >= FIRST_BYTES


def info_hash(path):
    data = open(path, "rb").read()

    def skip(i):
        c = data[i:i + 1]
        if c == b"i":
            return data.index(b"e", i) + 1
        if c in (b"l", b"d"):
            i += 1
            while data[i:i + 1] != b"e":
                i = skip(i)
            return i + 1
        colon = data.index(b":", i)
        return colon + 1 + int(data[i:colon])
    i = 1
    while data[i:i + 1] != b"e":
        k_end = skip(i)
        v_end = skip(k_end)
        if data[i:k_end] == b"4:info":
            return hashlib.sha1(data[k_end:v_end]).hexdigest()
        i = v_end
    raise SkipCase("no info dictionary in %s" % path)


def row_name(mb):
    return "Torrent: %s from a loopback seeder" % ("1 GiB" if mb == 1024 else "%d MiB" % mb)


def cases(ctx):
    if not ctx.selected(*(row_name(mb) for mb in SIZES_MB)):
        return []
    prog = ctx.bin("jxbench_torrent_download")
    for tool in ("aria2c", "opentracker", "mktorrent"):
        ctx.need(tool)
    cache = ctx.cache("torrent")
    work = ctx.path("torrent", "x")[:-2]
    os.chmod(work, 0o755)
    procs = []

    def stop_all():
        for p in procs:
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
    ctx.on_exit(stop_all)

    def background(args):
        p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        procs.append(p)
        return p

    tracker_dir = os.path.join(work, "tracker")
    os.makedirs(tracker_dir, mode=0o755)
    tracker_port = free_port()
    announce = "http://127.0.0.1:%d/announce" % tracker_port
    torrents = {}
    for mb in SIZES_MB:
        seed_dir = os.path.join(cache, "seed-%d" % mb)
        payload = os.path.join(seed_dir, "payload.bin")
        if not os.path.exists(payload) or os.path.getsize(payload) != mb << 20:
            os.makedirs(seed_dir, exist_ok=True)
            with open(payload + ".part", "wb") as f:
                for _ in range(mb):
                    f.write(os.urandom(1 << 20))
            os.rename(payload + ".part", payload)
        torrent = os.path.join(work, "payload-%d.torrent" % mb)
        subprocess.run(["mktorrent", "-a", announce, "-l", "20", "-o", torrent, payload],
                       check=True, stdout=subprocess.DEVNULL)
        torrents[mb] = (seed_dir, payload, torrent)
    with open(os.path.join(tracker_dir, "whitelist"), "w") as f:
        for _, _, torrent in torrents.values():
            f.write(info_hash(torrent) + "\n")
    os.chmod(os.path.join(tracker_dir, "whitelist"), 0o644)
    # opentracker changes its root to the folder only when it runs as root.
    background(["opentracker", "-i", "127.0.0.1", "-p", str(tracker_port), "-P", str(tracker_port),
                "-d", tracker_dir, "-w",
                "/whitelist" if os.geteuid() == 0 else os.path.join(tracker_dir, "whitelist")])
    if not wait_port(tracker_port):
        raise SkipCase("the tracker did not start")
    loopback_bytes()

    rows = []
    for mb, (seed_dir, payload, torrent) in torrents.items():
        seed_port = free_port()
        background(["aria2c"] + COMMON + ["--seed-ratio=0.0", "--bt-seed-unverified=true",
                                          "--listen-port=%d" % seed_port, "--dir=" + seed_dir, torrent])
        if not wait_port(seed_port):
            raise SkipCase("the seeder did not start")
        expect = sha256_file(payload)
        ours = TransferStart(os.path.join(work, "ours-%d" % mb))
        peer = TransferStart(os.path.join(work, "aria2c-%d" % mb))
        rows.append(Case(
            row_name(mb),
            ours=Side([prog, torrent, ours.folder], before=ours.before, started=ours.started,
                      output=output_file(os.path.join(ours.folder, "payload.bin"))),
            peer=Side(["aria2c"] + COMMON + ["--seed-time=0", "--listen-port=%d" % free_port(),
                                             "--dir=" + peer.folder, torrent],
                      before=peer.before, started=peer.started,
                      output=output_file(os.path.join(peer.folder, "payload.bin"))),
            peer_name="aria2c",
            measures=["cpu", "wall", "first_byte", "transfer", "rss_anon", "rss_file"],
            goal=1.2, goals={"wall": 1.0, "first_byte": 1.0}, expect=expect,
            note="" if mb != 1024 else
            "whole processes, the engine's threads and libtorrent's included; the first byte is "
            "the moment the loopback device has carried %d KiB more than at the start; memory "
            "sampled from /proc/<pid>/status every 10 ms" % (FIRST_BYTES >> 10)))
    return rows
