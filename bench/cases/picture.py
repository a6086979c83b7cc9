"""The picture library as a host uses it, whole process against whole process, against vips
(single-threaded and with its default threads), a plain-Qt program and ImageMagick, every
side's pixels checked against an exact resample:
- a 24-megapixel JPEG loaded and resampled to cover 1920 x 1080;
- CGFImageFile's thumbnail (DrawAutoFit in a 192 x 128 cell) and preview (ResampleToPreview)
  of each of 200 camera-size JPEGs;
- the 24-megapixel JPEG's histogram against ImageMagick's."""
import glob
import hashlib
import os
import re
import subprocess

from cases._photos import COUNT, make_camera_photos
from run import Case, Pixels, Side, SkipCase, output_stdout

MAGICK_LINE = re.compile(r"^\s*(\d+):\s*\(\s*(\d+),", re.M)
PHOTO = (6000, 4000)    # the large photo
CAMERA = (4000, 3000)   # the folder's pictures
COVER = (1920, 1080)
CELL = (192, 128)       # a thumbnail cell
PREVIEW = (256, 256)    # what ResampleToPreview covers
MIN_PSNR = 40.0         # the agreed error of every row: beyond it a difference can be seen
AGAINST = "the exact area-average resample of the decoded file"


def red_digest(stdout):
    """The sha256 of the red channel's 256 counts, as jxbench_picture prints it."""
    red = [0] * 256
    for count, r in MAGICK_LINE.findall(stdout):
        red[int(r)] += int(count)
    return hashlib.sha256(",".join(map(str, red)).encode()).hexdigest()


def fitted(size, box):
    """DrawAutoFit's size of the picture in the box (float ratio, truncated)."""
    r = size[0] / size[1]
    w, h = box
    if r > w / h:
        h = int(w / r)
    else:
        w = int(h * r)
    return w, h


def covering(size, box):
    """ResampleIncFrame's size: the smallest that covers the box, aspect kept (rounded)."""
    s = max(box[0] / size[0], box[1] / size[1])
    return max(box[0], round(size[0] * s)), max(box[1], round(size[1] * s))


def make_photo(convert, path):
    # A smooth scene with fine JPEG texture: 6000 x 4000, about 860 000 distinct colours.
    if not os.path.exists(path):
        subprocess.run([convert, "-seed", "4", "-size", "750x500", "plasma:", "-resize",
                        "%dx%d!" % PHOTO, "-quality", "90", "JPEG:" + path + ".part"], check=True)
        os.replace(path + ".part", path)


def make_reference(pixels, source, size, out):
    """The exact resample of a file, or of every picture of a folder, made once."""
    if os.path.exists(out + ".done"):
        return
    subprocess.run([pixels, "reference", source, str(size[0]), str(size[1]), out], check=True)
    open(out + ".done", "w").close()


COVER_ROW = "Picture: 24 MP JPEG, load + resample to cover 1920x1080"
THUMB_ROW = "Picture: thumbnails of 200 camera JPEGs (192x128 cell)"
PREVIEW_ROW = "Picture: previews of 200 camera JPEGs (ResampleToPreview)"
HIST_ROW = "Picture: 24 MP JPEG, load + histogram"
PEERS = ["vips, 1 thread", "vips", "plain Qt", "ImageMagick"]
NAMES = ["%s, vs %s" % (row, peer) for row in (COVER_ROW, THUMB_ROW, PREVIEW_ROW)
         for peer in PEERS] + [HIST_ROW]


def cases(ctx):
    if not ctx.selected(*NAMES):
        return []
    prog = ctx.bin("jxbench_picture")
    qt = ctx.bin("jxbench_qtpicture")
    pixels = ctx.bin("jxbench_pixels")
    convert = ctx.need("convert")
    mogrify = ctx.need("mogrify")
    vips = ctx.need("vips")
    vipsthumbnail = ctx.need("vipsthumbnail")
    cache = ctx.cache("picture")
    photo = os.path.join(cache, "photo-24mp.jpg")
    camera = ctx.cache("picture", "camera")
    make_photo(convert, photo)
    wanted = lambda row: ctx.selected(*[n for n in NAMES if n.startswith(row)])
    if wanted(THUMB_ROW) or wanted(PREVIEW_ROW):
        make_camera_photos(convert, camera, CAMERA, seed=11)
    files = sorted(glob.glob(os.path.join(camera, "photo-*.jpg")))

    # ImageMagick keeps pictures beyond its policy's memory limit in a file: a file in memory,
    # so that its side is not timed on the disk.
    magick_env = {"MAGICK_TMPDIR": "/dev/shm"} if os.path.isdir("/dev/shm") else {}
    single = {"VIPS_CONCURRENCY": "1"}
    count = output_stdout(r"pictures=(\d+)")
    rows = []

    def mkdir(path):
        return lambda: os.makedirs(path, exist_ok=True)

    def row(title, peer, ours, theirs, reference, note):
        goals = {"vips, 1 thread": {"cpu": 0.8}, "plain Qt": {"cpu": 1.1, "rss": 1.0}}.get(peer, {})
        rows.append(Case("%s, vs %s" % (title, peer), ours=ours, peer=theirs, peer_name=peer,
                         measures=["cpu", "wall", "rss"], goals=goals, note=note,
                         pixels=Pixels(reference, MIN_PSNR, AGAINST)))

    # One large photo.
    size = covering(PHOTO, COVER)
    if wanted(COVER_ROW):
        ref = os.path.join(cache, "reference-%dx%d.ppm" % size)
        make_reference(pixels, photo, size, ref)
        out = lambda who: ctx.path("picture", who + ".ppm")
        ours = Side([prog, "resample", photo, str(COVER[0]), str(COVER[1]), out("ours")],
                    picture=out("ours"))
        scale = "%.6f" % (size[0] / PHOTO[0])
        peers = {
            "vips, 1 thread": Side([vips, "resize", photo, out("vips1"), scale], env=single,
                                   picture=out("vips1")),
            "vips": Side([vips, "resize", photo, out("vips"), scale], picture=out("vips")),
            "plain Qt": Side([qt, "resample", photo, str(size[0]), str(size[1]), out("qt")],
                             picture=out("qt")),
            "ImageMagick": Side([convert, photo, "-resize", "%dx%d!" % size, out("magick")],
                                env=magick_env, picture=out("magick")),
        }
        for peer in PEERS:
            row(COVER_ROW, peer, ours, peers[peer], ref,
                "%dx%d, written as PPM by every side" % size if peer == PEERS[0] else "")

    # The folder of camera pictures: the thumbnail a 192 x 128 cell gets, and the preview.
    for title, mode, size in ((THUMB_ROW, "thumbs", fitted(CAMERA, CELL)),
                              (PREVIEW_ROW, "previews", covering(CAMERA, PREVIEW))):
        if not wanted(title):
            continue
        ref = os.path.join(cache, "reference-%s-%dx%d" % (mode, size[0], size[1]))
        make_reference(pixels, camera, size, ref)
        out = lambda who: ctx.path("picture", mode, who, "x")[:-2]
        geometry = "%dx%d!" % size
        args = [str(CELL[0]), str(CELL[1])] if mode == "thumbs" else []
        ours = Side([prog, mode, camera, out("ours")] + args, output=count, picture=out("ours"))
        vips_cmd = lambda who: [vipsthumbnail, "--size", geometry, "-o",
                                os.path.join(out(who), "%s.ppm")] + files
        peers = {
            "vips, 1 thread": Side(vips_cmd("vips1"), env=single, before=mkdir(out("vips1")),
                                   picture=out("vips1")),
            "vips": Side(vips_cmd("vips"), before=mkdir(out("vips")), picture=out("vips")),
            "plain Qt": Side([qt, "thumbs", camera, out("qt"), str(size[0]), str(size[1])],
                             output=count, picture=out("qt")),
            "ImageMagick": Side([mogrify, "-path", out("magick"), "-format", "ppm", "-define",
                                 "jpeg:size=%dx%d" % (2 * size[0], 2 * size[1]), "-thumbnail",
                                 geometry] + files,
                                env=magick_env, before=mkdir(out("magick")), picture=out("magick")),
        }
        note = ("%d pictures of %dx%d to %dx%d each; vips and ImageMagick as their thumbnail tools "
                "(vipsthumbnail, mogrify -thumbnail with jpeg:size), plain Qt with "
                "QImageReader::setScaledSize: each lets the JPEG decoder decode smaller" %
                (len(files), CAMERA[0], CAMERA[1], size[0], size[1]))
        for peer in PEERS:
            row(title, peer, ours, peers[peer], ref, note if peer == PEERS[0] else "")

    if ctx.selected(HIST_ROW):
        rows.append(Case(HIST_ROW,
                         ours=Side([prog, "histogram", photo], output=output_stdout(r"red=(\w+)")),
                         peer=Side([convert, photo, "-format", "%c", "histogram:info:-"],
                                   env=magick_env, output=lambda r: red_digest(r.stdout)),
                         peer_name="convert histogram:info",
                         measures=["cpu", "wall", "rss"]))
    return rows
