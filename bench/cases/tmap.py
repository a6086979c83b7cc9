"""The ordered map against std::map on the same keys with the same comparison."""
from run import Case, Side, output_stdout


def cases(ctx):
    prog = ctx.bin("jxbench_TMap")
    digest = output_stdout(r"digest=(\S+)")
    kinds = {"u32": "32-bit keys", "str": "string keys", "stri": "string keys, case folded"}
    rows = []
    for op in ("insert", "find", "erase"):
        for keys, what in kinds.items():
            for count in (1000, 100000):
                args = [op, keys, str(count)]
                rows.append(Case("TMap: %s, %s, %s" % (op, what, "{:,}".format(count)),
                                 ours=Side([prog, op, "tmap", keys, str(count)], output=digest),
                                 peer=Side([prog, op, "std::map", keys, str(count)], output=digest),
                                 peer_name="std::map", measures=["figure:cpu_seconds", "figure:seconds"], goal=1.1,
                                 note="" if (op, keys, count) != ("erase", "stri", 100000) else
                                 "goal 1.10x: std::map's own spread between runs is about 10% here"))
    return rows
