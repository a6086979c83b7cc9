"""INI files against QSettings (IniFormat); the UTF-16 line file against Qt's read and split."""
import os

from run import Case, Side, output_stdout


def ini_file(folder, sections, keys):
    """sections x keys entries, one header per section: sections * (keys + 1) lines."""
    path = os.path.join(folder, "s%d-k%d.ini" % (sections, keys))
    if not os.path.exists(path):
        with open(path + ".part", "wb") as f:
            for s in range(sections):
                f.write(b"[Section%d]\r\n" % s)
                for k in range(keys):
                    f.write(b"key%d=value %d with some ordinary text\r\n" % (k, s * keys + k))
        os.rename(path + ".part", path)
    return path


def utf16_file(folder, megabytes):
    path = os.path.join(folder, "lines-%dmb-u16.txt" % megabytes)
    if not os.path.exists(path):
        with open(path + ".part", "wb") as f:
            f.write(b"\xff\xfe")
            total, i, chunk = 2, 0, []
            while total < megabytes * 1000 * 1000:
                line = ("line of text with \u4e2d\u6587 and an emoji \U0001F600 %d\r\n" % i).encode("utf-16-le")
                chunk.append(line)
                total += len(line)
                i += 1
            f.write(b"".join(chunk))
        os.rename(path + ".part", path)
    return path


def cases(ctx):
    prog = ctx.bin("jxbench_INI")
    data = ctx.cache("ini")
    digest = output_stdout(r"digest=(\S+)")
    rows = []
    # Reading every key: the same names looked up one by one, after opening the file.
    for label, sections, keys in (("1k lines", 50, 19), ("10k lines", 500, 19),
                                  ("100k lines", 5000, 19), ("100k lines in 10 sections", 10, 9999)):
        path = ini_file(data, sections, keys)
        args = [path, str(sections), str(keys)]
        rows.append(Case("INI: open and read every key, %s" % label,
                         ours=Side([prog, "readall", "ours"] + args, output=digest),
                         peer=Side([prog, "readall", "qsettings"] + args, output=digest),
                         peer_name="QSettings",
                         measures=["figure:cpu_seconds", "figure:seconds", "wall"], goal=1.0))
    for label, sections, keys, goal in (("10k lines", 500, 19, 0.6), ("100k lines", 5000, 19, 0.6)):
        path = ini_file(data, sections, keys)
        rows.append(Case("INI: parse, %s" % label,
                         ours=Side([prog, "parse", "ours", path], output=digest),
                         peer=Side([prog, "parse", "qsettings", path], output=digest),
                         peer_name="QSettings", measures=["figure:cpu_seconds", "figure:seconds"],
                         goal=goal))
    for label, sections, keys in (("10k lines", 500, 19), ("100k lines", 5000, 19)):
        path = ini_file(data, sections, keys)
        rows.append(Case("INI: change one key and save, %s" % label,
                         ours=Side([prog, "save", "ours", path, ctx.path("ini", "ours-%d.ini" % sections),
                                    str(sections), str(keys)], output=digest),
                         peer=Side([prog, "save", "qsettings", path, ctx.path("ini", "qs-%d.ini" % sections),
                                    str(sections), str(keys)], output=digest),
                         peer_name="QSettings", measures=["figure:cpu_seconds", "figure:seconds"],
                         goal=0.3,
                         note="" if sections != 5000 else
                         "save: both sides write the whole file after one change (through QSaveFile "
                         "both) and are read back by their own reader for the digest; the goal is "
                         "on CPU time, the wall time adds the shared disk's waits"))
    path = utf16_file(data, 50)
    rows.append(Case("UTF-16 line file: read 50 MB into lines",
                     ours=Side([prog, "utf16", "ours", path], output=digest),
                     peer=Side([prog, "utf16", "qt", path], output=digest),
                     peer_name="QFile + QString::split",
                     measures=["figure:cpu_seconds", "figure:seconds", "rss"]))
    return rows
