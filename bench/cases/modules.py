"""The module dialog's list load (parse, filter, fill the table with icons) of 2,000 records
against loading the same JSON into a QStandardItemModel behind a QTableView; and the growth of
the process over 200 install-and-remove cycles of one module against a module server on
127.0.0.1, against as many plain dialogs with the same buttons and style sheet."""
import os
import subprocess
import sys
import time

from run import Case, Side, SkipCase, output_stdout

CYCLES = 200


def start_module_server(ctx):
    port_file = ctx.path("modules", "server", "port")
    folder = os.path.dirname(port_file)
    if os.path.exists(port_file):
        os.remove(port_file)
    server = subprocess.Popen([sys.executable, os.path.join(ctx.root, "bench/modules_peer.py"), folder],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ctx.on_exit(lambda: (server.terminate(), server.wait(5)))
    for _ in range(100):
        if os.path.exists(port_file):
            with open(port_file) as f:
                return "http://127.0.0.1:" + f.read().strip()
        time.sleep(0.1)
    raise SkipCase("the module server did not start")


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
    ] + cycle_cases(ctx, prog)


def cycle_cases(ctx, prog):
    name = "Modules: 200 install-and-remove cycles, growth over the last 100"
    if not ctx.selected(name):
        return []
    url = start_module_server(ctx)
    env = {"XDG_DATA_HOME": os.path.dirname(ctx.path("modules", "cycles-data", "x")),
           "XDG_CONFIG_HOME": os.path.dirname(ctx.path("modules", "cycles-config", "x")),
           "JXCORE_REGISTRY": ctx.path("modules", "cycles-registry.sqlite3")}
    cycles = output_stdout(r"(cycles=\d+)")
    # Qt's pixmap cache fills to its limit (10 MB) with the push buttons' pixmaps in the first
    # cycles on both sides: the second half shows whether the process levels off.
    return [
        Case(name,
             ours=Side([prog, "cycles", url, str(CYCLES)], env=env, output=cycles),
             peer=Side([prog, "barecycles", str(CYCLES)], env=env, output=cycles),
             peer_name="plain QDialogs",
             measures=["figure:rss_growth_kb", "figure:heap_growth_kb", "rss"]),
    ]
