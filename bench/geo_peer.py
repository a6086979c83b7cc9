#!/usr/bin/env python3
"""The peer of jxbench_geo: the same work on the same GeoPlace.db with python's sqlite3.
  geo_peer.py read DB                     every row of the table, as Init reads them
  geo_peer.py hit DB LAT LNG N            N lookups by SQLite: the rows in reach of the
                                          latitude (through the table's latitude index when it
                                          has one), the most used within 5 km, its use counted
  geo_peer.py miss DB LAT LNG N STATE     N such lookups that find nothing, each answered by
                                          the geocoding server of STATE and stored
Prints what it found and "JXBENCH seconds=<per read or lookup>"."""
import json
import math
import sqlite3
import struct
import sys
import time
import urllib.parse
import urllib.request

TABLE = "GEOName_en"
PI = struct.unpack("f", struct.pack("f", math.pi))[0]
R = 6378.137
REACH = (5.0 + 0.001) / R * 180 / PI  # degrees of latitude


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def distance(lat1, lng1, lat2, lng2):
    r = lambda d: d * PI / 180
    a = math.sin((r(lng1) - r(lng2)) / 2) ** 2 * math.cos(r(lat2)) * math.cos(r(lat1)) + \
        math.sin((r(lat1) - r(lat2)) / 2) ** 2
    return round(2 * math.asin(math.sqrt(a)) * R * 10000) / 10000


def lookup(db, lat, lng):
    rows = db.execute("select rowid, ref, latitude, longitude, Name from %s where latitude between ? and ?"
                      " order by ref desc, rowid desc" % TABLE, (lat - REACH, lat + REACH))
    for rowid, ref, la, lo, name in rows:
        if distance(lat, lng, f32(la), f32(lo)) <= 5.0:
            db.execute("update %s set ref = ? where rowid = ?" % TABLE, (ref + 1, rowid))
            db.commit()
            return name
    return None


def main():
    mode, path = sys.argv[1], sys.argv[2]
    db = sqlite3.connect(path)
    if mode != "read":  # the library's settings for the cache
        db.execute("pragma journal_mode=WAL")
        db.execute("pragma synchronous=NORMAL")
    if mode == "read":
        start = time.monotonic()
        rows = db.execute("select rowid, ref, latitude, longitude, Name from %s order by rowid" % TABLE).fetchall()
        seconds = time.monotonic() - start
        print("places=%d refs=%d" % (len(rows), sum(r[1] for r in rows)))
        print("JXBENCH seconds=%.9f" % seconds)
        return
    lat, lng, n = float(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5])
    if mode == "hit":
        start = time.monotonic()
        for _ in range(n):
            name = lookup(db, lat, lng)
    else:
        state = json.load(open(sys.argv[6]))
        base = "http://127.0.0.1:%d/g-ok" % state["port"]
        start = time.monotonic()
        for i in range(n):
            la = lat + i
            name = lookup(db, la, lng)
            if name is None:
                query = "/maps/api/geocode/json?language=en&latlng=%.6f,%.6f&key=%s" % (
                    f32(la), f32(lng), urllib.parse.quote(state["google_key"]))
                answer = json.load(urllib.request.urlopen(base + query, timeout=5))
                code = answer["plus_code"]["compound_code"]
                name = code.split(" ", 1)[1] if " " in code else code
                db.execute("insert into %s (ref, latitude, longitude, Name) values (0, ?, ?, ?)" % TABLE,
                           (round(la, 6), round(lng, 6), name))
                db.commit()
    seconds = (time.monotonic() - start) / n
    print("name=%s" % name)
    print("JXBENCH seconds=%.9f" % seconds)


if __name__ == "__main__":
    main()
