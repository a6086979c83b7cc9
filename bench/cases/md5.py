"""MD5 of a 256 MiB file in the page cache: the library's digest against md5sum."""
import os

from run import Case, Side, output_stdout


def cases(ctx):
    prog = ctx.bin("jxbench_MD5")
    md5sum = ctx.need("md5sum")
    data = os.path.join(ctx.cache("md5"), "data-256m.bin")
    if not os.path.exists(data) or os.path.getsize(data) != 256 << 20:
        with open(data, "wb") as f:
            f.write(os.urandom(256 << 20))
    with open(data, "rb") as f:  # into the page cache
        while f.read(1 << 24):
            pass
    digest = output_stdout(r"^([0-9a-fA-F]{32})")
    return [
        Case("MD5, 256 MiB file",
             ours=Side([prog, "file", data], output=digest),
             peer=Side([md5sum, data], output=digest),
             peer_name="md5sum",
             measures=["wall", "cpu"]),
    ]
