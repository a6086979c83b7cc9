"""The folders of camera-size photos the picture and print rows share: made once with
ImageMagick, 200 distinct JPEGs of one smooth scene whose hue turns a little for each."""
import concurrent.futures
import glob
import os
import subprocess

COUNT = 200


def make_camera_photos(convert, folder, size, seed):
    if len(glob.glob(os.path.join(folder, "photo-*.jpg"))) == COUNT:
        return
    base = os.path.join(folder, "base.png")
    if not os.path.exists(base):
        subprocess.run([convert, "-seed", str(seed), "-size", "800x600", "plasma:", "-resize",
                        "%dx%d!" % size, base + ".part.png"], check=True)
        os.replace(base + ".part.png", base)

    def one(i):
        path = os.path.join(folder, "photo-%03d.jpg" % i)
        if not os.path.exists(path):
            subprocess.run([convert, base, "-modulate", "100,100,%d" % (50 + i % 100), "-quality",
                            "90", "JPEG:" + path + ".part"], check=True)
            os.replace(path + ".part", path)

    with concurrent.futures.ThreadPoolExecutor(min(8, os.cpu_count() or 4)) as pool:
        list(pool.map(one, range(COUNT)))
