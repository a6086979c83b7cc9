"""MD5: a 256 MiB file in the page cache against md5sum and openssl; memory against openssl speed."""
import os
import sys

from run import Case, Side, output_stdout

# Runs "openssl speed" on 16 KiB blocks and prints its throughput as seconds per GiB.
OPENSSL_SPEED = r"""
import re, subprocess, sys
out = subprocess.run(["openssl", "speed", "-bytes", "16384", "-seconds", sys.argv[1], "md5"],
                     check=True, capture_output=True, text=True).stdout
kbps = float(re.search(r"^md5\s+([0-9.]+)k", out, re.M).group(1))
print("JXBENCH seconds_per_gib=%.9g" % ((1 << 30) / (kbps * 1000)))
"""


NAMES = [
    "MD5, 256 MiB file",
    "MD5, 256 MiB file (openssl)",
    "MD5 in memory, 16 KiB blocks",
]


def cases(ctx):
    if not ctx.selected(*NAMES):
        return []
    prog = ctx.bin("jxbench_MD5")
    md5sum = ctx.need("md5sum")
    openssl = ctx.need("openssl")
    data = os.path.join(ctx.cache("md5"), "data-256m.bin")
    if not os.path.exists(data) or os.path.getsize(data) != 256 << 20:
        with open(data, "wb") as f:
            f.write(os.urandom(256 << 20))
    with open(data, "rb") as f:  # into the page cache
        while f.read(1 << 24):
            pass
    digest = output_stdout(r"^([0-9a-fA-F]{32})")
    return [
        Case(NAMES[0],
             ours=Side([prog, "file", data], output=digest),
             peer=Side([md5sum, data], output=digest),
             peer_name="md5sum",
             measures=["wall", "cpu"]),
        Case(NAMES[1],
             ours=Side([prog, "file", data], output=digest),
             peer=Side([openssl, "dgst", "-md5", "-r", data], output=digest),
             peer_name="openssl dgst -md5",
             measures=["wall", "cpu"]),
        Case(NAMES[2],
             ours=Side([prog, "mem", "2"]),
             peer=Side([sys.executable, "-c", OPENSSL_SPEED, "2"]),
             peer_name="openssl speed md5",
             measures=["figure:seconds_per_gib"], goal=1.12,
             note="in memory: no output to compare (openssl speed digests its own buffer); "
                  "goal: at least 0.9 of openssl's throughput"),
    ]
