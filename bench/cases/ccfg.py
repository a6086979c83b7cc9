"""The settings store (SQLite registry file, durable writes) against QSettings (IniFormat)."""
from run import Case, Side, output_stdout


def cases(ctx):
    prog = ctx.bin("jxbench_CCfg")
    digest = output_stdout(r"digest=(\S+)")
    rows = []
    for op, what in (("writeint", "write an integer"), ("readint", "read an integer"),
                     ("writestr", "write a string"), ("readstr", "read a string")):
        peers = [("qsettings", "QSettings")]
        if op.startswith("write"):
            peers.append(("qsettings-sync", "QSettings + sync()"))
        for peer, name in peers:
            rows.append(Case("CCfg: %s, 1,000 keys%s" % (what, " (peer synced)" if "sync" in peer else ""),
                             ours=Side([prog, op, "ccfg", ctx.path("ccfg", op, "ours", "x")[:-2]],
                                       output=digest),
                             peer=Side([prog, op, peer, ctx.path("ccfg", op, peer, "x")[:-2]],
                                       output=digest),
                             peer_name=name, measures=["figure:seconds", "figure:cpu_seconds"],
                             note="" if peer != "qsettings" or op != "writeint" else
                             "CCfg writes reach the registry file before they return; plain QSettings "
                             "writes stay in memory until sync(), the synced rows make the same promise"))
    return rows
