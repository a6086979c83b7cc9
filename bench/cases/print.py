"""Photo printing: 200 pictures of 12 megapixels printed four to an A4 page to a PDF file, the
time per page against ImageMagick doing the same picture work, and the peak memory of 200
pictures against that of 20 (the print holds one picture at a time)."""
import os
import shutil

from cases._photos import COUNT, make_camera_photos
from run import Case, Side, output_stdout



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
    make_camera_photos(convert, folder, (4000, 3000), seed=7)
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
