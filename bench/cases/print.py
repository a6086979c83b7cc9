"""Photo printing: 200 pictures of 12 megapixels printed four to an A4 page to a PDF file, the
time per page against ImageMagick doing the same picture work, and the peak memory of 200
pictures against that of 20 (the print holds one picture at a time)."""
import concurrent.futures
import glob
import os
import shutil
import subprocess

from run import Case, Side, output_stdout

COUNT = 200


def make_pictures(convert, folder):
    """200 distinct 4000 x 3000 JPEGs: one smooth scene, its hue turned a little for each."""
    if len(glob.glob(os.path.join(folder, "photo-*.jpg"))) == COUNT:
        return
    base = os.path.join(folder, "base.png")
    if not os.path.exists(base):
        subprocess.run([convert, "-seed", "7", "-size", "800x600", "plasma:", "-resize",
                        "4000x3000!", base + ".part.png"], check=True)
        os.replace(base + ".part.png", base)

    def one(i):
        path = os.path.join(folder, "photo-%03d.jpg" % i)
        if os.path.exists(path):
            return
        subprocess.run([convert, base, "-modulate", "100,100,%d" % (50 + i % 100), "-quality", "90",
                        "JPEG:" + path + ".part"], check=True)
        os.replace(path + ".part", path)

    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 4) as pool:
        list(pool.map(one, range(COUNT)))


NAMES = [
    "Print: 200 pictures of 12 MP, 4 a page to PDF",
    "Print: peak memory, 200 pictures against 20",
]


def cases(ctx):
    if not ctx.selected(*NAMES):
        return []
    prog = ctx.bin("jxbench_print")
    convert = ctx.need("convert")
    ctx.need("mogrify")
    folder = ctx.cache("print")
    make_pictures(convert, folder)
    pdf = ctx.path("print", "photos.pdf")
    pdf20 = ctx.path("print", "photos-20.pdf")
    jpegs = ctx.path("print", "magick", "x")[:-2]

    def drop(*paths):
        def run():
            for p in paths:
                if os.path.isdir(p):
                    shutil.rmtree(p)
                elif os.path.exists(p):
                    os.remove(p)
        return run

    count = output_stdout(r"pictures=(\d+)")
    magick_env = {"MAGICK_TMPDIR": "/dev/shm"} if os.path.isdir("/dev/shm") else {}
    # Upright, the 3000 x 4000 pictures are cut to the 3.5 x 5 photo: 2800 x 4000.
    magick = ["sh", os.path.join(ctx.root, "bench", "print_magick_bench.sh"), folder, str(COUNT),
              jpegs, "2800x4000"]
    return [
        Case(NAMES[0],
             ours=Side([prog, folder, str(COUNT), pdf], output=count, before=drop(pdf)),
             peer=Side(magick, env=magick_env, output=count, before=drop(jpegs)),
             peer_name="mogrify, same picture work",
             measures=["figure:seconds_per_page", "wall", "rss"],
             goal=1.0,
             note="Debian's ImageMagick policy forbids writing PDF, and convert *.jpg out.pdf would "
                  "hold all 200 pictures at once: the peer does the picture work of each photo "
                  "(decode, turn upright, cut to the photo, JPEG at the PDF's quality) one at a "
                  "time."),
        Case(NAMES[1],
             ours=Side([prog, folder, str(COUNT), pdf], output=count, before=drop(pdf)),
             peer=Side([prog, folder, "20", pdf20], before=drop(pdf20)),
             peer_name="ours, 20 pictures",
             measures=["rss"],
             goal=1.2,
             note="The same program on a tenth of the pictures: memory must not grow with the list."),
    ]
