"""Place names from 100,000 known places: a hit near the front of the walk, a hit at its end,
a miss answered by the local geocoding server, and Init from the table; ours against python's
sqlite3 doing the same on the same file."""
import json
import os
import random
import shutil
import sqlite3
import subprocess
import time

from run import Case, Side, SkipCase, output_stdout

PLACES = 100000
FRONT = (20.05, 100.0)  # row 2, the most used place: the first one the walk looks at
END = (20.0, 100.0)     # row 1, unused and learnt first: the last one the walk looks at
MISS = (-40.0, 0.0)     # far from every place; each further miss one degree north


def make_db(path):
    """Places on a grid 0.05 degrees (5.6 km) by 0.06 degrees apart, none within 5 km of
    another, with use counts 1 to 50; row 1 unused, row 2 used 1000 times."""
    if os.path.exists(path):
        return
    rng = random.Random(17)
    rows = []
    for i in range(PLACES):
        lat, lng = 20.0 + (i % 316) * 0.05, 100.0 + (i // 316) * 0.06
        rows.append((rng.randint(1, 50), round(lat, 6), round(lng, 6), "Place %d" % i))
    rows[0] = (0,) + rows[0][1:]
    rows[1] = (1000,) + rows[1][1:]
    tmp = path + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    db = sqlite3.connect(tmp)
    db.execute("create table GEOName_en (ref integer,latitude real,longitude real,Name nvarchar(128))")
    db.executemany("insert into GEOName_en (ref, latitude, longitude, Name) values (?, ?, ?, ?)", rows)
    db.commit()
    db.close()
    os.rename(tmp, path)


def make_indexed(source, path):
    """The peer's copy of the table with an index on latitude: SQLite then seeks the rows in
    reach instead of reading all of them, as our walk skips them on latitude alone."""
    if os.path.exists(path):
        return
    tmp = path + ".tmp"
    shutil.copyfile(source, tmp)
    db = sqlite3.connect(tmp)
    db.execute("create index GEOName_en_latitude on GEOName_en (latitude)")
    db.commit()
    db.close()
    os.rename(tmp, path)


def folder_of(ctx, *parts):
    path = os.path.join(ctx.scratch, "geo", *parts)
    os.makedirs(path, exist_ok=True)
    return path


def start_server(ctx):
    folder = folder_of(ctx, "server")
    server = subprocess.Popen(["python3", os.path.join(ctx.root, "tests/online/geo/geoserver.py"), folder],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ctx.on_exit(lambda: (server.terminate(), server.wait(5)))
    state = os.path.join(folder, "state.json")
    for _ in range(100):
        if os.path.exists(state):
            return state
        time.sleep(0.1)
    raise SkipCase("the geocoding server did not start")


NAMES = [
    "Geo: hit near the front of 100k places",
    "Geo: hit at the end of 100k places",
    "Geo: miss answered by the local server",
    "Geo: Init from a 100k-row table",
]


def cases(ctx):
    if not ctx.selected(*NAMES):
        return []
    prog = ctx.bin("jxbench_geo")
    ctx.need("python3")
    source = os.path.join(ctx.cache("geo"), "GeoPlace-100k.db")
    make_db(source)
    indexed = os.path.join(ctx.cache("geo"), "GeoPlace-100k-indexed.db")
    make_indexed(source, indexed)
    state = start_server(ctx)
    peer = os.path.join(ctx.root, "bench", "geo_peer.py")

    def side(who, mode, *args):
        folder = folder_of(ctx, who, mode)
        db = os.path.join(folder, "GeoPlace.db")
        home = folder_of(ctx, who, mode, "home")
        env = {"HOME": home, "XDG_CONFIG_HOME": home + "/config", "XDG_DATA_HOME": home + "/data",
               "JXCORE_REGISTRY": home + "/registry.sqlite3"}

        def fresh():
            shutil.copyfile(source if who == "ours" else indexed, db)
        cmd = [prog, mode, folder] if who == "ours" else ["python3", peer,
                                                         "read" if mode == "init" else mode, db]
        return Side(cmd + [str(a) for a in args], env=env, before=fresh,
                    output=output_stdout(r"((?:places|name)=.*)"))

    goal = "goal: a full walk (the miss and the hit at the end) under 5 ms, an absolute figure"
    return [
        Case(NAMES[0],
             ours=side("ours", "hit", FRONT[0], FRONT[1], 200),
             peer=side("peer", "hit", FRONT[0], FRONT[1], 200), peer_name="sqlite3 (python)",
             measures=["figure:seconds"], note="per lookup; the use count is written each time"),
        Case(NAMES[1],
             ours=side("ours", "hit", END[0], END[1], 200),
             peer=side("peer", "hit", END[0], END[1], 200), peer_name="sqlite3 (python)",
             measures=["figure:seconds"], note="per lookup; " + goal),
        Case(NAMES[2],
             ours=side("ours", "miss", MISS[0], MISS[1], 10, state),
             peer=side("peer", "miss", MISS[0], MISS[1], 10, state), peer_name="sqlite3 + urllib",
             measures=["figure:seconds"], note="per lookup: the walk, one request, one new row"),
        Case(NAMES[3],
             ours=side("ours", "init"), peer=side("peer", "init"), peer_name="sqlite3 (python)",
             measures=["figure:seconds"], goal=2.0),
    ]
