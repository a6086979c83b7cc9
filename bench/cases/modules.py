"""The module dialog's list load (parse, filter, fill the table with icons) of 2,000 records
against loading the same JSON into a QStandardItemModel behind a QTableView."""
import os
import subprocess

from run import Case, Side, output_stdout


def cases(ctx):
    prog = ctx.bin("jxbench_modules")
    data = ctx.cache("modules-2000")
    if not os.path.exists(os.path.join(data, "JXMod", "JXMod.json")):
        subprocess.run([prog, "make", data, "2000"], check=True,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    env = {"XDG_DATA_HOME": data,
           "XDG_CONFIG_HOME": os.path.dirname(ctx.path("modules", "config", "x")),
           "JXCORE_REGISTRY": ctx.path("modules", "registry.sqlite3")}
    rows = output_stdout(r"(rows=\d+ names=\w+)")
    return [
        Case("Modules: list of 2,000 with icons, parse, filter, fill",
             ours=Side([prog, "ours", data], env=env, output=rows),
             peer=Side([prog, "bare", data], env=env, output=rows),
             peer_name="QStandardItemModel",
             measures=["figure:seconds", "rss"],
             goal=1.5),
    ]
