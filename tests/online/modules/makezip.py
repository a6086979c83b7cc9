#!/usr/bin/env python3
"""Writes a zip archive for the module tests.

Usage: makezip.py OUT ENTRY...
  NAME=TEXT      a file entry NAME holding TEXT (NAME may be hostile: "../x", "/abs", "C:/x")
  NAME->TARGET   a symbolic-link entry NAME pointing at TARGET
  NAME/          a folder entry
  NAME@SIZE      a file entry of SIZE random bytes (stored, so the archive is that large)
"""
import os
import sys
import zipfile


def main():
    out, entries = sys.argv[1], sys.argv[2:]
    with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED) as z:
        for e in entries:
            if "->" in e:
                name, target = e.split("->", 1)
                info = zipfile.ZipInfo(name)
                info.create_system = 3  # unix: the mode below is read as such
                info.external_attr = (0o120777 << 16)
                z.writestr(info, target)
            elif e.endswith("/") and "=" not in e:
                z.writestr(zipfile.ZipInfo(e), b"")
            elif "@" in e and "=" not in e:
                name, size = e.rsplit("@", 1)
                z.writestr(zipfile.ZipInfo(name), os.urandom(int(size)), zipfile.ZIP_STORED)
            else:
                name, text = e.split("=", 1)
                z.writestr(zipfile.ZipInfo(name), text.encode("utf-8"))
    os.replace(out + ".part", out)


if __name__ == "__main__":
    main()
