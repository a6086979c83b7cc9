"""HTTP downloads of a 512 MiB file from nginx on loopback: both downloaders against curl."""
import os
import subprocess

from run import Case, Side, SkipCase, output_file, sha256_file

SIZE_MB = 512


NAMES = ["HTTP: %d MiB from nginx, %s" % (SIZE_MB, n)
         for n in ("CHttpDownload", "QHttpDownloader", "CHttpDownload (wget)")]


def cases(ctx):
    if not ctx.selected(*NAMES):
        return []
    prog = ctx.bin("jxbench_http_download")
    curl = ctx.need("curl")
    wget = ctx.need("wget")
    if os.geteuid() != 0:
        raise SkipCase("nginx on 127.0.0.1:80 needs root (run in a private network namespace, "
                       "see bench/README.md)")
    servers = os.path.join(ctx.root, "tests", "online", "http", "servers.sh")
    folder = ctx.cache("http", "servers")
    subprocess.run(["bash", servers, "start", folder, str(SIZE_MB)], check=True,
                   stdout=subprocess.DEVNULL)
    ctx.on_exit(lambda: subprocess.run(["bash", servers, "stop", folder],
                                       stdout=subprocess.DEVNULL, check=False))
    with open(os.path.join(folder, "state")) as f:
        state = f.read().strip()
    if state != "ready":
        raise SkipCase(state)
    url = "http://127.0.0.1/files/big.bin"
    expect = sha256_file(os.path.join(folder, "www", "files", "big.bin"))
    rows = []

    def target(name):
        path = ctx.path("http", name + ".bin")

        def remove():
            if os.path.exists(path):
                os.remove(path)
        return path, remove

    curl_out, curl_clean = target("curl")
    peer = Side([curl, "-s", "-f", "-o", curl_out, url], before=curl_clean, output=output_file(curl_out))
    for which, name in (("chttp", "CHttpDownload"), ("qhttp", "QHttpDownloader")):
        out, clean = target(which)
        rows.append(Case(NAMES[0 if which == "chttp" else 1],
                         ours=Side([prog, which, url, out], before=clean, output=output_file(out)),
                         peer=peer, peer_name="curl", measures=["wall", "cpu", "rss"],
                         goal=1.0, goals={"cpu": 2.0}, expect=expect))
    wget_out, wget_clean = target("wget")
    out, clean = target("chttp-w")
    rows.append(Case(NAMES[2],
                     ours=Side([prog, "chttp", url, out], before=clean, output=output_file(out)),
                     peer=Side([wget, "-q", "-O", wget_out, url], before=wget_clean,
                               output=output_file(wget_out)),
                     peer_name="wget", measures=["wall", "cpu", "rss"], expect=expect))
    return rows
