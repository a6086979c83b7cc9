#!/usr/bin/env python3
"""Prints what a GeoPlace.db holds, as JSON: {"tables": [...], "rows": {table: [[rowid, ref,
latitude, longitude, Name], ...]}}. With "sql" and a statement after the file name, runs that
statement first (to prepare a file the way another program would have left it)."""
import json
import sqlite3
import sys

db = sqlite3.connect(sys.argv[1])
if len(sys.argv) > 3 and sys.argv[2] == "sql":
    db.executescript(sys.argv[3])
    db.commit()
tables = [r[0] for r in db.execute("select name from sqlite_master where type = 'table' order by name")]
rows = {}
for t in tables:
    quoted = '"' + t.replace('"', '""') + '"'
    rows[t] = [list(r) for r in db.execute(
        "select rowid, ref, latitude, longitude, Name from %s order by rowid" % quoted)]
print(json.dumps({"tables": tables, "rows": rows}, ensure_ascii=False))
