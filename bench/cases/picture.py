"""The picture library on a 24-megapixel JPEG against ImageMagick's convert on the same file:
load and resample to cover 1920 x 1080, load and count the histogram, and the resample once
more against ImageMagick's own -bench figure (its time per iteration, without process start)."""
import hashlib
import os
import re
import subprocess

from run import Case, Side, output_stdout

MAGICK_LINE = re.compile(r"^\s*(\d+):\s*\(\s*(\d+),", re.M)


def red_digest(stdout):
    """The sha256 of the red channel's 256 counts, as jxbench_picture prints it."""
    red = [0] * 256
    for count, r in MAGICK_LINE.findall(stdout):
        red[int(r)] += int(count)
    return hashlib.sha256(",".join(map(str, red)).encode()).hexdigest()


NAMES = [
    "Picture: 24 MP JPEG, load + resample to cover 1920x1080",
    "Picture: 24 MP JPEG, load + histogram",
    "Picture: 24 MP JPEG, load + resample, ImageMagick's -bench figure",
]


def cases(ctx):
    if not ctx.selected(*NAMES):
        return []
    prog = ctx.bin("jxbench_picture")
    convert = ctx.need("convert")
    photo = os.path.join(ctx.cache("picture"), "photo-24mp.jpg")
    if not os.path.exists(photo):
        # A smooth scene with fine JPEG texture: 6000 x 4000, about 860 000 distinct colours.
        subprocess.run([convert, "-seed", "4", "-size", "750x500", "plasma:", "-resize", "6000x4000!",
                        "-quality", "90", "JPEG:" + photo + ".part"], check=True)
        os.replace(photo + ".part", photo)
    size = output_stdout(r"(\d+x\d+)")
    # ImageMagick keeps pictures beyond its policy's memory limit in a file: a file in memory,
    # so that its side is not timed on the disk.
    magick_env = {"MAGICK_TMPDIR": "/dev/shm"} if os.path.isdir("/dev/shm") else {}
    magick_bench = os.path.join(ctx.root, "bench", "picture_magick_bench.sh")
    return [
        Case(NAMES[0],
             ours=Side([prog, "resample", photo, "1920", "1080"], output=size),
             peer=Side([convert, photo, "-resize", "1920x1080^", "-format", "%wx%h", "info:-"],
                       env=magick_env, output=size),
             peer_name="convert -resize",
             measures=["figure:seconds|wall", "wall", "rss"],
             goal=1.0),
        Case(NAMES[1],
             ours=Side([prog, "histogram", photo], output=output_stdout(r"red=(\w+)")),
             peer=Side([convert, photo, "-format", "%c", "histogram:info:-"],
                       env=magick_env, output=lambda r: red_digest(r.stdout)),
             peer_name="convert histogram:info",
             measures=["figure:seconds|wall", "wall", "rss"],
             goal=1.0),
        Case(NAMES[2],
             ours=Side([prog, "resample", photo, "1920", "1080"], output=size),
             peer=Side(["sh", magick_bench, photo, "1920x1080^"], env=magick_env, output=size),
             peer_name="convert -bench",
             measures=["figure:seconds"],
             goal=1.0,
             note="ImageMagick's figure is its best time per iteration over its thread counts"),
    ]
