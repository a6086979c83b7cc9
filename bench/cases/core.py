"""Start-up of a host with the core and a 5,000-entry language file; the translation table."""
import os
import shutil
import subprocess

from run import Case, Side, output_stdout

ENTRIES = 5000


def language_folder(folder):
    """German.txt with ENTRIES pairs and a list naming German, as UTF-16 with a byte-order mark."""
    lang = os.path.join(folder, "Language")
    os.makedirs(lang, exist_ok=True)
    lines = []
    for i in range(ENTRIES):
        lines.append("Source text number %d of the library" % i)
        lines.append("\u00dcbersetzter Text Nummer %d" % i)
    with open(os.path.join(lang, "German.txt"), "wb") as f:
        f.write(b"\xff\xfe" + "".join(l + "\r\n" for l in lines).encode("utf-16-le"))
    with open(os.path.join(lang, "Language.lst"), "wb") as f:
        f.write(b"\xff\xfe" + "German|Deutsch|0407\r\n".encode("utf-16-le"))
    return os.path.join(lang, "German.txt")


def shared_libraries(path):
    """The shared libraries the dynamic loader loads for a program or library (by ldd)."""
    out = subprocess.run(["ldd", path], capture_output=True, text=True, check=True).stdout
    return {line.split()[0] for line in out.splitlines() if "=>" in line}


def cases(ctx):
    prog = ctx.bin("jxbench_core")
    bare = ctx.bin("jxbench_qapp")
    bare_deps = ctx.bin("jxbench_qapp_deps")
    deps = shared_libraries(bare_deps)
    # A host copy beside its language folder (the core looks for "Language" beside the program).
    host_dir = ctx.cache("core", "host")
    langfile = language_folder(host_dir)
    host = os.path.join(host_dir, "host")
    shutil.copy2(prog, host)
    env = {"LANG": "de_DE.UTF-8", "LC_ALL": "", "LC_MESSAGES": "",
           "JXCORE_REGISTRY": ctx.path("core", "registry.sqlite3")}
    digest = output_stdout(r"digest=(\S+)")
    count = str(ENTRIES)
    return [
        Case("Start-up: QApplication + Init + 5,000-entry language file",
             ours=Side([host, "startup", count], env=env),
             peer=Side([bare], env=env),
             peer_name="bare QApplication", measures=["wall", "cpu", "rss"], goal=1.5,
             min_rounds=30,
             note="whole processes; the peer is a program that creates its QApplication and "
                  "ends (it links Qt Widgets only); ours loads the library, creates the same "
                  "QApplication, runs Init (the translation table of 5,000 entries) and Release"),
        Case("Start-up: a bare QApplication that loads the library's dependencies",
             ours=Side([bare_deps], env=env),
             peer=Side([bare], env=env),
             peer_name="bare QApplication", measures=["wall", "cpu"], min_rounds=30,
             note="what loading the %d libraries libJXCore.so needs (%d more than Qt Widgets "
                  "alone) costs a process that uses none of them: the floor of the row above"
                  % (len(deps), len(deps - shared_libraries(bare)))),
        Case("Translation table: read a 5,000-entry language file",
             ours=Side([prog, "load", "ours", langfile, count], output=digest),
             peer=Side([prog, "load", "qhash", langfile, count], output=digest),
             peer_name="QFile + QHash", measures=["figure:cpu_seconds", "figure:seconds"]),
        Case("Translate: one look-up (half of them miss), 5,000 entries",
             ours=Side([prog, "translate", "ours", langfile, count], output=digest),
             peer=Side([prog, "translate", "qhash", langfile, count], output=digest),
             peer_name="QHash", measures=["figure:cpu_seconds", "figure:seconds"]),
    ]
